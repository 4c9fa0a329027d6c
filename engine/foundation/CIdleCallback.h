#pragma once

// Called once per message-loop turn of the main application while started.
// Started callbacks run in the order in which they were first started.
class CIdleCallback {
 public:
  CIdleCallback();
  virtual ~CIdleCallback();
  virtual void OnIdle();

  int Start();
  // The callback stays listed until the next RunIdleCallbacks drops it.
  int Stop();
  bool IsActive() const;

 private:
  bool m_bStopped;
};

// Runs the started callbacks and drops the stopped ones. Only the main application's
// thread runs them; a call from any other thread does nothing. A callback may stop or
// delete itself or another callback from inside OnIdle.
void RunIdleCallbacks();
