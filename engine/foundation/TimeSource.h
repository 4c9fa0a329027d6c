#pragma once

#include "platform/win32types.h"

// The process-wide time source of every timer: the multimedia timer when its minimum
// period is under 10 ms, else the tick count. Chosen on first use, so a timer built
// during static initialisation already has one.

// Chooses the source again from timeGetDevCaps.
void QueryTimerResolution();
// Asks for the finest timer period while the screen exists; returns the minimum
// period (1 when the tick count is used). Balanced by EndTimerResolution.
UINT BeginTimerResolution();
void EndTimerResolution();

// Now, in milliseconds; differences are taken in unsigned 32-bit arithmetic.
DWORD TimerNow();
// True when the multimedia timer is the source.
bool TimerUsesMultimedia();
