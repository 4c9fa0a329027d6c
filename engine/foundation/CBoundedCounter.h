#pragma once

// Counter clamped between two bounds and moved toward either one on demand: a step
// above 0 moves by step per call, 0 or below one unit every |step| calls (0: every call).
class CBoundedCounter {
 public:
  CBoundedCounter() = default;
  virtual ~CBoundedCounter() = default;

  // Toward end when toEnd, else toward start.
  void Inc(bool toEnd);
  // One step toward the end; the counter as it was before the step.
  CBoundedCounter PostInc() {
    CBoundedCounter before = *this;
    Inc(true);
    return before;
  }

  int Get() const { return m_nCurrent; }

  int m_nCurrent = 0;
  int m_nStart = 0;
  int m_nEnd = 0x7FFFFFFF;
  int m_nStep = 1;
  int m_nSubStep = 0;
};
