/*
 * Keeps the button state from the window's messages, with press flags that GetInfo reports and
 * clears once per call, and converts the cursor between screen and client coordinates outside full
 * screen.
 */
#include "engine/foundation/CMouseInput.h"

#include "engine/foundation/AppGlobals.h"
#include "platform/winuser.h"

CMouseInput::CMouseInput()
    : m_bRB(false), m_bLB(false), m_bRBP(false), m_bLBP(false), m_bNoOutsideCheck(false) {
  AddWindowHook(this);
}

CMouseInput::~CMouseInput() { RemoveWindowHook(this); }

LRESULT CMouseInput::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // A move carries the buttons held in wParam, so each move brings both buttons in line with
      // what the message reports.
      m_bLB = (wParam & MK_LBUTTON) != 0;
      m_bRB = (wParam & MK_RBUTTON) != 0;
      break;
    case WM_LBUTTONDOWN:
      m_bLB = true;
      m_bLBDown = true;
      break;
    case WM_LBUTTONUP:
      // The press flag stays set, so GetInfo still reports a press let go before its call.
      m_bLB = false;
      break;
    case WM_RBUTTONDOWN:
      m_bRB = true;
      m_bRBDown = true;
      break;
    case WM_RBUTTONUP:
      m_bRB = false;
      break;
  }
  return 0;
}

int CMouseInput::GetXY(int* x, int* y) {
  POINT pt = {0, 0};
  GetCursorPos(&pt);
  if (!IsFullScreen()) {
    HWND hWnd = GetAppHWnd();
    ScreenToClient(hWnd, &pt);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hWnd, &rc);
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    // No capture: a button let go outside the window would otherwise stay down.
    if (!m_bNoOutsideCheck && (pt.x < 0 || pt.x >= width || pt.y < 0 || pt.y >= height)) {
      m_bRB = false;
      m_bLB = false;
      m_bRBDown = false;
      m_bLBDown = false;
    }
  }
  *x = pt.x;
  *y = pt.y;
  return 0;
}

bool CMouseInput::IsRButton() { return m_bRB; }

bool CMouseInput::IsLButton() { return m_bLB; }

int CMouseInput::GetInfo(int* x, int* y, int* buttons) {
  CMouseInput::GetXY(x, y);
  *buttons = (m_bRB || m_bRBDown ? 1 : 0) + (m_bLB || m_bLBDown ? 2 : 0);
  m_bRBDown = false;
  m_bLBDown = false;
  return 0;
}

void CMouseInput::GetButtonPushed(bool* left, bool* right) {
  *left = m_bLB && !m_bLBP;
  *right = m_bRB && !m_bRBP;
  // Keeping this call's state makes a held button count as pushed only on the first call after it
  // went down.
  m_bLBP = m_bLB;
  m_bRBP = m_bRB;
}

bool CMouseInput::ResetButtonPushed() {
  m_bLBP = false;
  m_bRBP = false;
  return false;
}

int CMouseInput::SetXY(int x, int y) {
  POINT pt = {x, y};
  // In full screen the given point is already in screen coordinates.
  if (!IsFullScreen()) ClientToScreen(GetAppHWnd(), &pt);
  SetCursorPos(pt.x, pt.y);
  return 0;
}

void CMouseInput::SetNoOutsideCheck(bool noCheck) { m_bNoOutsideCheck = noCheck; }
