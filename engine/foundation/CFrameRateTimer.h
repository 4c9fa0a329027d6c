#pragma once

#include "platform/win32types.h"

// Paces the main loop: WaitNextFrame sleeps away the rest of the frame, makes up small
// lateness in the following frames, forgets a stall of a quarter second or more, counts
// frames that ran three or more frame lengths late, and keeps the start times of the
// last 32 frames for the measured rate.
class CFrameRateTimer {
 public:
  CFrameRateTimer() { SetFrameRate(60); }

  // 0 means no pacing. Returns the frame length in 16.16 milliseconds.
  DWORD SetFrameRate(DWORD fps);
  DWORD GetFrameRate() const { return m_dwFPS; }
  DWORD ResetClock();
  void WaitNextFrame();
  // Skipped frames of the previous window of fps frames.
  DWORD GetSkippedFrames() const { return m_dwSkipPrev; }
  // Frames per second over the last 16 or 32 recorded frames; 0 until 16 are recorded.
  DWORD GetMeasuredFrameRate() const;

 private:
  static constexpr DWORD kRing = 32;
  static constexpr DWORD kForgiveMs = 250;

  DWORD m_dwFPS = 0;
  DWORD m_dwFrameLen = 0;  // 16.16 ms
  DWORD m_dwFrameStart = 0;
  DWORD m_dwFraction = 0;
  DWORD m_adwStarts[kRing] = {};
  DWORD m_dwRecorded = 0;  // 1..63, then back to 32: 32 or more means the ring is full
  DWORD m_dwFrames = 0;
  DWORD m_dwSkipPrev = 0;
  DWORD m_dwSkipCur = 0;
};
