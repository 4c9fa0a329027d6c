#pragma once

// The game's main object: its Execute is the whole main loop. It registers itself as the
// main object of the current thread's application while it lives.
class CAppMainBase {
 public:
  CAppMainBase();
  virtual ~CAppMainBase();
  virtual void Execute() = 0;
};
