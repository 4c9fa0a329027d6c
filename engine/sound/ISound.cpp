/*
 * Converts between milliseconds and hours, minutes, seconds and milliseconds.
 */
#include "engine/sound/ISound.h"

#include <cstdint>

int ISound::ConvertToHMS(long ms, long& hours, long& minutes, long& seconds, long& milliseconds) {
  if (ms < 0) return -1;
  // For example, 3723004 ms splits into 1 h, 2 min, 3 s and 4 ms.
  milliseconds = ms % 1000;
  seconds = (ms / 1000) % 60;
  minutes = (ms / 60000) % 60;
  hours = ms / 3600000;
  return 0;
}

int ISound::ConvertFromHMS(long& ms, long hours, long minutes, long seconds, long milliseconds) {
  if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0) return -1;
  // Summed in 64 bits: large parts would overflow the 32-bit time.
  const long long limit = INT32_MAX;
  // Each part is capped first so that multiplying the hours by 3600000 cannot overflow 64 bits.
  if (hours > limit || minutes > limit || seconds > limit || milliseconds > limit) return -1;
  const long long total = (long long)milliseconds + 1000LL * seconds + 60000LL * minutes +
                          3600000LL * hours;
  if (total > limit) return -1;
  ms = (long)total;
  return 0;
}
