#include "engine/foundation/CStepCounter.h"

// Sums are taken in 64 bits: the default end is INT_MAX, and a step past it must lap,
// not overflow.

CStepCounter::CStepCounter() {
  Set(0, 0x7FFFFFFF, 1);
  Reset();
}

void CStepCounter::Set(int start, int end, int step) {
  m_nStart = start;
  m_nEnd = end;
  m_nStep = step;
}

void CStepCounter::Reset() {
  m_nSubStep = 0;
  m_bLap = m_bCycle = m_bBackward = false;
  m_nCurrent = m_bUseInitial ? m_nInitial : m_nStart;
}

bool CStepCounter::Counted() {
  if (m_nStep > 0) return true;
  // ">=" rather than "==": a step shortened mid-count must not freeze the counter.
  if (m_nSubStep + 1LL < -(long long)m_nStep) {
    ++m_nSubStep;
    return false;
  }
  m_nSubStep = 0;
  return m_nStep != 0;
}

void CStepCounter::Inc() {
  if (!Counted()) return;
  if (!m_bRoundTrip) {
    long long v = m_nCurrent + Amount();
    m_bLap = v >= m_nEnd;
    m_nCurrent = m_bLap ? m_nStart : (int)v;
    return;
  }
  m_bCycle = false;
  if (!m_bBackward) {
    long long v = m_nCurrent + Amount();
    m_bLap = v >= m_nEnd;
    m_nCurrent = m_bLap ? m_nEnd : (int)v;
    if (m_bLap) m_bBackward = true;
  } else {
    long long v = m_nCurrent - Amount();
    m_bLap = v <= m_nStart;
    m_nCurrent = m_bLap ? m_nStart : (int)v;
    if (m_bLap) {
      m_bCycle = true;
      m_bBackward = false;
    }
  }
}

void CStepCounter::IncSaturate() {
  if (!Counted()) return;
  if (!m_bBackward) {
    long long v = m_nCurrent + Amount();
    m_bLap = v >= m_nEnd;
    m_nCurrent = m_bLap ? m_nEnd : (int)v;
  } else {
    long long v = m_nCurrent - Amount();
    m_bLap = v <= m_nStart;
    m_nCurrent = m_bLap ? m_nStart : (int)v;
  }
}
