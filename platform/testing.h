// Test interface of the platform layer: fake clock and sleep, and the hooks each device adds.
#pragma once

#include "platform/win32types.h"

#include <vector>

namespace testing_hooks {

// Replaces the time source with a manual clock starting at startMs. While it is on,
// Sleep advances the fake clock at once and records the requested length.
void UseFakeClock(DWORD startMs = 0);
void UseRealClock();
bool FakeClockActive();
void AdvanceClock(DWORD ms);
void SetClock(DWORD ms);
// Lengths passed to Sleep while the fake clock was on, oldest first; cleared by the call.
std::vector<DWORD> TakeSleeps();
// Simulates a multimedia timer whose minimum period is the given value (default 1 ms).
void SetTimerMinPeriod(UINT ms);

}  // namespace testing_hooks
