/*
 * Creates and drives the application's window. Create registers a window class once, builds the
 * window windowed or full-screen, stores this object in the window's user data and joins the hook
 * list, so the static WndProc can route messages through the hooks. ChangeScreenMode later swaps
 * the style, size and menu when the global full-screen flag changes or a size is pending. The
 * cursor and IME switches keep their own state, so the system is called only on a real change.
 */
#include "engine/foundation/CWindow.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

// Only the first window of a class of its own registers it; later windows use it.
bool g_bClassRegistrationPending = true;
// The registered class name and its menu result are kept for windows created later.
std::string g_strRegisteredClass;
bool g_bRegisteredWithMenu = false;

int g_nImeState = 0;  // 0 unknown, 1 enabled, 2 disabled

// Halves, rounding toward negative infinity, so a window larger than the screen is still centred:
// FloorHalf(-5) is -3, where -5 / 2 would give -2.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

CWindow::CWindow()
    : m_nBackground(0),
      m_hWnd(nullptr),
      m_bFullScreen(false),
      m_bCursorShown(true),
      m_bCursorHidden(false),
      m_bMenuResource(false),
      m_bSizePending(false),
      m_pPrevProc(nullptr),
      m_bMinimized(false) {
  m_param.dwStyle = 0x10CA0000;
}

CWindow::~CWindow() {
  // Leaving the hook list first keeps the destroy messages from reaching HookProc of an object
  // being torn down.
  m_hooks.Remove(this);
  if (HWND h = m_hWnd.load()) {
    if (!DestroyWindow(h)) {
      // Another thread's window that still lives: nothing of ours may be reached from it.
      SetWindowLongA(h, GWL_USERDATA, 0);
    }
    m_hWnd = nullptr;
  }
}

bool CWindow::IsSystemClass(const std::string& className) {
  static const char* const names[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX",
                                      "MDICLIENT", "SCROLLBAR", "STATIC"};
  for (const char* n : names)
    if (className == n) return true;
  return false;
}

void CWindow::GetScreenSize(int* pWidth, int* pHeight) {
  if (pWidth) *pWidth = GetSystemMetrics(SM_CXSCREEN);
  if (pHeight) *pHeight = GetSystemMetrics(SM_CYSCREEN);
}

int CWindow::Create(CWindowCreateParam& param, HWND hParent) {
  if (HWND old = m_hWnd.load()) {
    // Created again (the application ran twice): the old window must not keep pointing here.
    SetWindowLongA(old, GWL_USERDATA, 0);
    DestroyWindow(old);
    m_hWnd = nullptr;
    m_hooks.Remove(this);
  }
  // The mode is sampled once here; later changes arrive through ChangeScreenMode.
  m_bFullScreen = ::IsFullScreen();
  m_param = param;
  HINSTANCE hInst = GetStartupInstance();
  const bool system = IsSystemClass(m_param.strClassName);

  // System control classes are never registered here; they are subclassed below instead.
  if (g_bClassRegistrationPending && !system) {
    g_bClassRegistrationPending = false;
    const bool menu = FindResourceA(hInst, "IDR_MENU", RT_MENU) != nullptr;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = CWindow::WndProc;
    wc.hInstance = hInst;
    wc.hIcon = LoadIconA(hInst, "MAIN");
    wc.hIconSm = LoadIconA(hInst, "MAIN");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The layer's windows are black under the picture; m_nBackground stays 0.
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = "IDR_MENU";
    wc.lpszClassName = m_param.strClassName.c_str();
    if (!RegisterClassExA(&wc)) {
      ErrorLog.Out(SJ("CWindow::CreateでRegisterClassEx失敗"));
      // The pending flag is already cleared, so no later Create tries to register again.
      return 1;
    }
    g_strRegisteredClass = m_param.strClassName;
    g_bRegisteredWithMenu = menu;
  }
  // The flag belongs to the class: every window of the registered class shares it.
  m_bMenuResource = !system && m_param.strClassName == g_strRegisteredClass && g_bRegisteredWithMenu;

  const DWORD child = hParent ? WS_CHILD : 0;
  HWND h;
  // Full screen ignores the requested size and covers the screen with a popup.
  if (m_bFullScreen) {
    int sw, sh;
    GetScreenSize(&sw, &sh);
    h = CreateWindowExA(0, m_param.strClassName.c_str(), m_param.strCaption.c_str(),
                        WS_POPUP | WS_VISIBLE, 0, 0, sw, sh, hParent, nullptr, hInst, nullptr);
  } else {
    RECT r;
    // There is no window yet, so only m_bMenuResource, settled just above, can keep WS_SYSMENU
    // counted in the outer size.
    AdjustRect(&r, m_param);
    h = CreateWindowExA(0, m_param.strClassName.c_str(), m_param.strCaption.c_str(),
                        m_param.dwStyle | child, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                        r.bottom - r.top, hParent, nullptr, hInst, nullptr);
  }
  if (!h) {
    ErrorLog.Out(SJ("CWindow::CreateでCreateWindowに失敗。"));
    return 1;
  }
  m_hWnd = h;

  // Centring needs both dimensions; with a zero width or height, the CW_USEDEFAULT placement stays
  // and the explicit show is skipped.
  const bool sized = m_param.nWidth != 0 && m_param.nHeight != 0;
  if (!m_bFullScreen && m_param.nWidth != 0) {
    if (m_param.nHeight != 0) {
      int sw, sh;
      GetScreenSize(&sw, &sh);
      SetPos(FloorHalf(sw - m_param.nWidth), FloorHalf(sh - m_param.nHeight));
    }
  }
  if (sized) ShowWindow(h, SW_SHOW);

  SetFocus(h);
  // User data is set only after creation, so messages sent during CreateWindowEx find no object
  // and go to DefWindowProc in WndProc.
  SetWindowLongA(h, GWL_USERDATA, (LONG_PTR)this);
  // A system control's own procedure is kept in m_pPrevProc, and the chain falls back to it
  // instead of DefWindowProc.
  if (system)
    m_pPrevProc = (WNDPROC)SetWindowLongA(h, GWL_WNDPROC, (LONG_PTR)CWindow::WndProc);
  else
    m_pPrevProc = nullptr;
  m_hooks.Add(this);
  return 0;
}

LRESULT CWindow::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // A window with no object, or one whose object cleared the data, gets the default procedure.
  CWindow* self = (CWindow*)GetWindowLongA(hWnd, GWL_USERDATA);
  if (!self) return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  return self->m_hooks.CallHooks(hWnd, uMsg, wParam, lParam, self->m_pPrevProc);
}

LRESULT CWindow::HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_DESTROY:
      ShowWindow(m_hWnd, SW_HIDE);
      SetWindowLongA(m_hWnd, GWL_STYLE, (LONG_PTR)WS_POPUP);
      SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      break;
    case WM_SIZE:
      // A maximize or any other size kind leaves the flag as it was.
      if (wParam == SIZE_MINIMIZED)
        m_bMinimized = true;
      else if (wParam == SIZE_RESTORED)
        m_bMinimized = false;
      break;
    case WM_ACTIVATEAPP:
      if (wParam) m_bMinimized = false;
      break;
    case WM_NCDESTROY:
      // After WM_NCDESTROY the handle is invalid, so other threads reading GetHWnd see null.
      m_hWnd = nullptr;
      break;
    default:
      break;
  }
  // Always 0: the window only watches its messages, so later hooks and the fallback procedure
  // still handle them.
  return 0;
}

int CWindow::SetPos(int x, int y) {
  // With no window, or in full screen, nothing moves, and 0 reports success.
  if (!m_hWnd || m_bFullScreen) return 0;
  return SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 0 : 1;
}

void CWindow::SetSize(int nWidth, int nHeight) {
  // An unchanged size sets no pending flag, so ChangeScreenMode can stay a no-op.
  if (nWidth == m_param.nWidth && nHeight == m_param.nHeight) return;
  m_param.nWidth = nWidth;
  m_param.nHeight = nHeight;
  m_bSizePending = true;
}

void CWindow::AdjustRect(RECT* pRect, const CWindowCreateParam& param) {
  SetRect(pRect, 0, 0, param.nWidth, param.nHeight);
  DWORD style = param.dwStyle;
  bool menu = false;
  // WS_SYSMENU counts as a menu bar only if the class had a menu resource or the window has a
  // menu. Otherwise it is dropped from the style used for measuring, so no menu height is added.
  if (style & WS_SYSMENU) {
    menu = true;
    if (!m_bMenuResource && (!m_hWnd || !GetMenu(m_hWnd))) {
      style &= ~(DWORD)WS_SYSMENU;
      menu = false;
    }
  }
  AdjustWindowRect(pRect, style, menu ? TRUE : FALSE);
}

void CWindow::ChangeScreenMode() {
  const bool full = ::IsFullScreen();
  if (full == m_bFullScreen && !m_bSizePending) return;
  m_bFullScreen = full;
  // The flags update before the handle check, so a change made while there is no window is
  // consumed rather than kept.
  m_bSizePending = false;
  if (!m_hWnd) return;
  if (full) {
    SetWindowLongA(m_hWnd, GWL_STYLE, (LONG_PTR)WS_POPUP);
    SetMenu(m_hWnd, GetMenu(m_hWnd));
    ShowWindow(m_hWnd, SW_SHOW);
    DisableIME();
  } else {
    int sw, sh;
    GetScreenSize(&sw, &sh);
    const int x = FloorHalf(sw - m_param.nWidth), y = FloorHalf(sh - m_param.nHeight);
    RECT r;
    AdjustRect(&r, m_param);
    // The rectangle comes from m_param's windowed style, not from the popup style still set, and
    // the style is switched back right after.
    SetWindowPos(m_hWnd, nullptr, x, y, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    SetWindowLongA(m_hWnd, GWL_STYLE, (LONG_PTR)m_param.dwStyle);
    SetMenu(m_hWnd, GetMenu(m_hWnd));
    ShowWindow(m_hWnd, SW_SHOW);
    EnableIME();
  }
}

int CWindow::ShowCursor(bool bShow) {
  // While hidden, every request becomes a hide, so the system cursor stays off beside the software
  // one.
  if (m_bCursorHidden) bShow = false;
  // A repeated request returns 0 when shown and -1 when hidden, without touching the system's
  // counter.
  if (bShow == m_bCursorShown) return m_bCursorShown ? 0 : -1;
  m_bCursorShown = bShow;
  return ::ShowCursor(bShow ? TRUE : FALSE);
}

void CWindow::SetCursorHidden(bool bHide) {
  if (bHide == m_bCursorHidden) return;
  m_bCursorHidden = bHide;
  if (bHide) {
    ShowCursor(false);
    return;
  }
  // In full screen, un-hiding brings back the system cursor only with the DIB screen or fast draw;
  // otherwise it stays off.
  if (m_bFullScreen && !CAppManager::GetDIBScreen() && !CAppManager::GetFastDraw()) return;
  ShowCursor(true);
}

void EnableIME() {
  // g_nImeState starts at 0, so the first call of either function always reaches the system.
  if (g_nImeState == 1) return;
  g_nImeState = 1;
  WINNLSEnableIME(GetAppHWnd(), TRUE);
}

void DisableIME() {
  if (g_nImeState == 2) return;
  g_nImeState = 2;
  WINNLSEnableIME(GetAppHWnd(), FALSE);
}
