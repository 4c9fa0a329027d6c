// The platform's test hooks as a played game needs them: a fake clock from 1000 ms, a fresh
// display and input, every presented frame kept for reading, and audio mixed by hand.
#pragma once

#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "platform/testing_display.h"
#include "platform/testing_input.h"
#include "platform/testing_present.h"

namespace play_hooks {

inline void Start() {
  testing_hooks::UseFakeClock(1000);
  testing_hooks::ResetDisplay();
  testing_hooks::ResetInput();
  testing_hooks::ResetPresented();
  testing_hooks::SetKeepPresentedFrame(true);
  testing_hooks::UseManualAudio(true);
}

// Hands the clock, the display and the input back as the next test expects them.
inline void End() {
  testing_hooks::SetKeepPresentedFrame(false);
  testing_hooks::ResetInput();
  testing_hooks::ResetDisplay();
  testing_hooks::UseRealClock();
}

}  // namespace play_hooks
