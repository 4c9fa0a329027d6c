/*
 * Paces frames with a 16.16 millisecond accumulator. SetFrameRate sets the frame length.
 * WaitNextFrame records each frame start in a 32-slot ring and sleeps up to the ideal boundary.
 * GetMeasuredFrameRate reads the ring.
 */
#include "engine/foundation/CFrameRateTimer.h"

#include "engine/foundation/TimeSource.h"
#include "platform/kernel.h"

DWORD CFrameRateTimer::SetFrameRate(DWORD fps) {
  ResetClock();
  m_dwFrames = 0;
  m_dwRecorded = 0;
  m_dwFPS = fps;
  if (fps != 0) {
    m_dwFraction = 0;
    // 65536000/fps is 1000 ms divided by fps in 16.16 form; at 60 fps it is 1092266, about 16.67
    // ms.
    m_dwFrameLen = 65536000u / fps;
  }
  return m_dwFrameLen;
}

DWORD CFrameRateTimer::ResetClock() {
  DWORD now = TimerNow();
  m_dwFrameStart = now;
  m_dwSkipPrev = m_dwSkipCur = 0;
  return now;
}

void CFrameRateTimer::WaitNextFrame() {
  DWORD now = TimerNow();
  if (m_dwFPS != 0 && m_dwFrames % m_dwFPS == 0) {
    m_dwSkipPrev = m_dwSkipCur;
    m_dwSkipCur = 0;
  }
  m_adwStarts[m_dwRecorded % kRing] = now;
  // Going from 64 back to 32 keeps the same ring slot, since both are multiples of 32, and the
  // count never overflows.
  if (++m_dwRecorded == 2 * kRing) m_dwRecorded = kRing;
  ++m_dwFrames;
  if (m_dwFPS == 0) return;

  // The low 16 bits carry the fractional milliseconds into the next frame.
  m_dwFraction = (m_dwFraction & 0xFFFFu) + m_dwFrameLen;
  DWORD len = m_dwFraction >> 16;
  DWORD elapsed = now - m_dwFrameStart;
  if (elapsed < len) {
    Sleep(len - elapsed);
    // Timed from the ideal boundary, not from the wake-up.
    m_dwFrameStart += len;
    return;
  }
  DWORD late = elapsed - len;
  // Lateness under 250 ms stays in m_dwFrameStart and shortens the next frames. At 60 fps, 50 ms
  // late is at least three lengths of 16 and counts as skipped.
  if (late >= kForgiveMs) late = 0;
  if ((unsigned long long)late >= 3ull * len) ++m_dwSkipCur;
  m_dwFrameStart = now - late;
}

DWORD CFrameRateTimer::GetMeasuredFrameRate() const {
  if (m_dwRecorded < 16) return 0;
  DWORD newest = m_adwStarts[(m_dwRecorded - 1) % kRing];
  DWORD span, frames;
  if (m_dwRecorded < kRing) {
    span = newest - m_adwStarts[(m_dwRecorded - 16) % kRing];
    frames = 15;
  } else {
    span = newest - m_adwStarts[m_dwRecorded % kRing];
    frames = 31;
  }
  if (span == 0) return 0;
  // This is rounded division of frames*1000 by span; 31 frames over 517 ms gives (258+31000)/517 =
  // 60.
  return (span / 2 + frames * 1000u) / span;
}
