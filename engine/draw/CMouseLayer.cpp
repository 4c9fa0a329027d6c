/*
 * Decides on each draw whether the software cursor picture or the system cursor is shown, and
 * draws the picture so that its hot spot lies on the mouse. Enable and ShowSystemCursor act only
 * when their flag really changes, and the window's hidden-cursor state follows
 * m_bSystemCursorShown.
 */
#include "engine/draw/CMouseLayer.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastDraw.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CApplication.h"
#include "platform/winuser.h"

CMouseLayer::CMouseLayer()
    : m_bSoftwareCursor(0),
      m_bSystemCursorShown(1),
      m_hWnd(GetAppHWnd()),
      m_nCursorWidth(0),
      m_nCursorHeight(0),
      m_bHidden(0) {}

CMouseLayer::~CMouseLayer() {
  Enable(false);
  m_lpCursorPlane.Reset();
}

void CMouseLayer::ShowSystemCursor(bool bShow) {
  if ((m_bSystemCursorShown != 0) == bShow) return;
  m_bSystemCursorShown = bShow ? 1 : 0;
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow()->SetCursorHidden(!bShow);
}

void CMouseLayer::Enable(bool bOn) {
  if ((m_bSoftwareCursor != 0) == bOn) return;
  m_bSoftwareCursor = bOn ? 1 : 0;
  ShowSystemCursor(!bOn);
}

void CMouseLayer::SetCursorPlane(CRingPtr<CAbstractPlane> plane, int hotX, int hotY) {
  // Setting the flags to the opposite state first makes Enable(true) see a change, so it sets the
  // software flag and calls ShowSystemCursor(false), which then sees a change too and hides the
  // window's cursor.
  m_bSoftwareCursor = 0;
  m_bSystemCursorShown = 1;
  Enable(true);
  m_lpCursorPlane = plane;
  m_nX = hotX;
  m_nY = hotY;
  m_nCursorWidth = m_nCursorHeight = 0;
  if (m_lpCursorPlane) m_lpCursorPlane->GetSize(&m_nCursorWidth, &m_nCursorHeight);
}

void CMouseLayer::OnDraw(CAbstractPlane* target) {
  if (!m_bSoftwareCursor) return;
  POINT mouse{0, 0};
  GetCursorPos(&mouse);
  POINT origin{0, 0};
  if (::IsFullScreen()) {
    // The system cursor serves the menu bar pulled down over the top of the screen.
    CFastDraw* draw = CAppManager::GetFastDraw();
    const int menu = draw ? draw->GetMenuHeight() : 0;
    if (mouse.y >= 0 && mouse.y < menu) {
      ShowSystemCursor(true);
      return;
    }
  } else {
    ClientToScreen(m_hWnd, &origin);
    if (mouse.y < origin.y || GetActiveWindow() != m_hWnd) {
      ShowSystemCursor(true);
      return;
    }
  }
  ShowSystemCursor(false);
  if (m_bHidden || !m_lpCursorPlane || !target) return;
  // Example: mouse at (300, 200), hot spot (4, 4) and client origin (100, 50) put the picture at
  // (196, 146); in full screen the origin stays (0, 0).
  const int x = mouse.x - m_nX - origin.x, y = mouse.y - m_nY - origin.y;
  target->BltAuto(m_lpCursorPlane.get(), x, y);
}
