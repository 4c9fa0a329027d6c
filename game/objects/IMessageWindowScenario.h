#pragma once

// What the message windows ask of the scenario interpreter each frame. The interpreter
// answers for itself; the windows never own it.
class IMessageWindowScenario {
 public:
  // The number 0 to 2 of the speaking window, -1 when none speaks.
  virtual int GetMessageWindowType() = 0;
  // The scenario drawer's scene is shown at all.
  virtual bool IsShowScene() = 0;
  // Characters of the page typed so far.
  virtual int GetTypeWriterPos() = 0;
  virtual int GetAutoPlay() = 0;
  virtual bool IsSkip() = 0;
  virtual ~IMessageWindowScenario() = default;
};
