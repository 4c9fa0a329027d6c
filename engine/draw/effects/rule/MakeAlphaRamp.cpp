/*
 * Fills a 256-entry alpha table in three passes over zeroes: flat start, linear ramp, flat end.
 */
#include "engine/draw/effects/rule/MakeAlphaRamp.h"

#include <algorithm>
#include <cstdint>

BYTE* MakeAlphaRamp(BYTE* ramp, int len, int end, int startValue, int endValue) {
  std::fill(ramp, ramp + 256, BYTE(0));
  // 64-bit arithmetic: the distances and products overflow int for extreme arguments.
  const int64_t l = len, e = end, a = startValue, b = endValue;
  for (int64_t i = 0; i <= std::min<int64_t>(l, 255); ++i) ramp[i] = BYTE(a);
  // The ramp runs only when some index lies strictly between len and end.
  if (e > l + 1) {
    for (int64_t i = std::max<int64_t>(l + 1, 0); i < std::min<int64_t>(e, 256); ++i) {
      // With len 100, end 200, start 0 and end value 255, index 150 gets 255*50/100 = 127.
      const int64_t v = a + (b - a) * (i - l) / (e - l);
      ramp[i] = BYTE(std::clamp<int64_t>(v, 0, 255));
    }
  }
  if (e <= 255)
    for (int64_t i = std::max<int64_t>(e, 0); i < 256; ++i) ramp[i] = BYTE(b);
  return ramp;
}
