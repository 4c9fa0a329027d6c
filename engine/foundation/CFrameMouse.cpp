/*
 * Keeps one mouse sample per frame. Update copies the last button sample into the previous flags,
 * then reads position and buttons through CMouseInput::GetInfo. Every query answers from these
 * fields, and the edge queries compare the two samples. The guard count starts at 2, drops by one
 * per Update, and blocks only the Is*Pushed and Is*Released queries.
 */
#include "engine/foundation/CFrameMouse.h"

CFrameMouse::CFrameMouse()
    : m_bSampleRB(false), m_bSampleLB(false), m_nButtons(0), m_nX(0), m_nY(0), m_nGuardCount(2) {}

CFrameMouse::~CFrameMouse() = default;

int CFrameMouse::Update() {
  // The guard is counted down before the read, so with the starting count of 2 the guarded queries
  // first answer at the second Update.
  if (m_nGuardCount > 0) --m_nGuardCount;
  m_bRBP = m_bSampleRB;
  m_bLBP = m_bSampleLB;
  // On a failed read both buttons count as up, so a button down in the previous sample reports a
  // release; the position keeps its last value.
  if (CMouseInput::GetInfo(&m_nX, &m_nY, &m_nButtons) != 0) {
    m_nButtons = 0;
    m_bSampleRB = false;
    m_bSampleLB = false;
    return 1;
  }
  m_bSampleRB = (m_nButtons & 1) != 0;
  m_bSampleLB = (m_nButtons & 2) != 0;
  return 0;
}

int CFrameMouse::GetXY(int* x, int* y) {
  *x = m_nX;
  *y = m_nY;
  return 0;
}

bool CFrameMouse::IsRButton() { return m_bSampleRB; }

bool CFrameMouse::IsLButton() { return m_bSampleLB; }

int CFrameMouse::GetInfo(int* x, int* y, int* buttons) {
  *x = m_nX;
  *y = m_nY;
  *buttons = m_nButtons;
  return 0;
}

void CFrameMouse::GetButtonPushed(bool* left, bool* right) {
  *left = m_bSampleLB && !m_bLBP;
  *right = m_bSampleRB && !m_bRBP;
}

// Clears both samples, so a button still held reports a fresh push at the next Update.
bool CFrameMouse::ResetButtonPushed() {
  m_bSampleRB = false;
  m_bSampleLB = false;
  m_nButtons = 0;
  m_bRBP = false;
  m_bLBP = false;
  return false;
}

int CFrameMouse::SetXY(int x, int y) {
  m_nX = x;
  m_nY = y;
  return CMouseInput::SetXY(x, y);
}

bool CFrameMouse::IsRPushed() { return m_bSampleRB && !m_bRBP && m_nGuardCount == 0; }

bool CFrameMouse::IsLPushed() { return m_bSampleLB && !m_bLBP && m_nGuardCount == 0; }

bool CFrameMouse::GetButtonReleased(bool* left, bool* right) {
  *left = m_bLBP && !m_bSampleLB;
  *right = m_bRBP && !m_bSampleRB;
  return *left;
}

bool CFrameMouse::IsRReleased() { return m_bRBP && !m_bSampleRB && m_nGuardCount == 0; }

bool CFrameMouse::IsLReleased() { return m_bLBP && !m_bSampleLB && m_nGuardCount == 0; }

bool CFrameMouse::IsInGuard() { return m_nGuardCount != 0; }

void CFrameMouse::Reserved() {}
