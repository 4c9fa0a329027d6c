#pragma once

#include "engine/foundation/CFrameMouse.h"

// A mouse whose samples the test sets, with no start guard unless asked for.
class TestMouse : public CFrameMouse {
 public:
  TestMouse() { SetGuardCount(0); }
  // One frame's sample as CFrameMouse::Update would take it. buttons: right 1, left 2.
  void Step(int x, int y, int buttons) {
    if (m_nGuardCount > 0) --m_nGuardCount;
    m_bRBP = m_bSampleRB;
    m_bLBP = m_bSampleLB;
    m_nX = x;
    m_nY = y;
    m_nButtons = buttons;
    m_bSampleRB = (buttons & 1) != 0;
    m_bSampleLB = (buttons & 2) != 0;
  }
  int Buttons() const { return m_nButtons; }
};
