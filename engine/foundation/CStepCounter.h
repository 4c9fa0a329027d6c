#pragma once

// Counter from a start to an end value by a step: above 0 the amount added per call;
// 0 or below, one unit every |step| calls (0 never moves). Drives fades, blinking,
// animations and typewriter timing.
class CStepCounter {
 public:
  CStepCounter();
  virtual ~CStepCounter() = default;

  void Set(int start, int end, int step);
  void SetStep(int step) { m_nStep = step; }
  void SetStart(int start) { m_nStart = start; }
  void SetEnd(int end) { m_nEnd = end; }
  void Reset();

  // Normal mode runs start .. end - 1 and wraps; round-trip mode runs start .. end .. start.
  void Inc();
  // Stops at end (or, moving backward, at start).
  void IncSaturate();

  int Get() const { return m_nCurrent; }
  bool IsLap() const { return m_bLap; }
  bool IsCycle() const { return m_bCycle; }

  int m_nCurrent = 0;
  int m_nStart = 0;
  int m_nEnd = 0;
  int m_nStep = 0;
  int m_nSubStep = 0;
  bool m_bLap = false;
  bool m_bCycle = false;
  bool m_bRoundTrip = false;
  bool m_bBackward = false;
  bool m_bUseInitial = false;
  int m_nInitial = 0;

 private:
  // True when this call moves the counter; the amount it moves by.
  bool Counted();
  long long Amount() const { return m_nStep > 0 ? m_nStep : 1; }
};
