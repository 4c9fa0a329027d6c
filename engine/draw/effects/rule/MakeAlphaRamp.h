// The 256-entry alpha ramp of the rule-image blit.
#pragma once

#include "platform/win32types.h"

// startValue up to index len, linear to endValue at index end, endValue from there on; later
// parts overwrite earlier ones, only indices 0..255 are written. Returns ramp.
BYTE* MakeAlphaRamp(BYTE* ramp, int len, int end, int startValue, int endValue);
