#include "engine/foundation/CBoundedCounter.h"

#include <algorithm>

void CBoundedCounter::Inc(bool toEnd) {
  const int target = toEnd ? m_nEnd : m_nStart;
  const int other = toEnd ? m_nStart : m_nEnd;
  const bool up = target >= other;
  // Sums in 64 bits so that a step near the int limits clamps instead of overflowing.
  long long delta = 0;
  if (m_nStep > 0) {
    delta = m_nStep;
  } else {
    // The sub-step count runs up while moving up and down while moving down; a move
    // happens when it reaches |step| (every call for a step of 0).
    const long long period = m_nStep == 0 ? 1 : -(long long)m_nStep;
    long long sub = (long long)m_nSubStep + (up ? 1 : -1);
    if (sub >= period || sub <= -period) {
      m_nSubStep = 0;
      delta = 1;
    } else {
      m_nSubStep = (int)sub;
    }
  }
  long long v = (long long)m_nCurrent + (up ? delta : -delta);
  if (up) {
    v = std::min<long long>(v, std::max(m_nStart, m_nEnd));
  } else {
    v = std::max<long long>(v, std::min(m_nStart, m_nEnd));
  }
  m_nCurrent = (int)v;
}
