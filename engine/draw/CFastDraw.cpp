/*
 * Runs the display. A mode change has three steps: Begin drops the primary, clipper and work plane
 * and leaves exclusive mode. Then come TestDisplayMode calls, where the first success clears the
 * pending flag. End restores every plane for the new mode. Each frame, OnDraw draws the DC layers
 * and then the plane layers into the back plane, fades it and blits it to the primary. A
 * full-screen WM_PAINT cuts the repaint around the program's overlapping windows through the
 * dirty-rectangle list.
 */
#include "engine/draw/CFastDraw.h"

#include "engine/draw/BlendTables.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/TimeSource.h"
#include "platform/ddraw.h"
#include "platform/kernel.h"
#include "platform/present.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <algorithm>

namespace {

constexpr int kNormalBrightness = 256;
constexpr int kDirtyRectCapacity = 5;

// The window-frame height with a menu minus the height without one, which is the menu bar's
// height.
int MenuBarHeight() {
  RECT withMenu{0, 0, 0, 0}, without{0, 0, 0, 0};
  AdjustWindowRect(&withMenu, WS_CAPTION | WS_SYSMENU, TRUE);
  AdjustWindowRect(&without, WS_CAPTION, FALSE);
  return (withMenu.bottom - withMenu.top) - (without.bottom - without.top);
}

CWindow* AppWindow() {
  CApplication* app = CAppManager::GetApp();
  return app ? app->GetWindow() : nullptr;
}

}  // namespace

CFastDraw::CFastDraw()
    : m_DirectDraw(true),
      m_bFullScreen(0),
      m_nWidth(640),
      m_nHeight(480),
      m_nBpp(16),
      m_bChangePending(0),
      m_bModeChanged(0),
      m_nBrightness(kNormalBrightness),
      m_hWnd(nullptr),
      m_nMenuHeight(MenuBarHeight()),
      m_bRestorePending(0),
      m_DirtyRects(kDirtyRectCapacity),
      m_bMenuShown(0),
      m_nRestoreDepth(0) {
  m_hWnd = GetAppHWnd();
  CAppManager::AddFastDraw(this);
  AddWindowHook(this);
  m_Primary.SetSystemMemory(false);
  m_BackPlane.SetKeepContents(true);
  RegisterScreen(m_nWidth, m_nHeight);
  BuildBlendTables();
  BeginTimerResolution();
}

CFastDraw::~CFastDraw() {
  EndTimerResolution();
  RemoveWindowHook(this);
  CAppManager::RemoveFastDraw(this);
  m_PlaneLayers.Clear();
  m_DCLayers.Clear();
  ReleasePresenter(m_hWnd);
  // Releasing DirectDraw gives the display back to the desktop.
  if (m_bFullScreen) ApplyScreenMode(nullptr, false, 0, 0);
  m_Clipper.Release();
  m_WorkPlane.Release();
  m_BackPlane.Release();
  m_Primary.Release();
  // Clears the shared screen link only when it still points at this primary.
  if (GetCurrentPrimary() == &m_Primary) SetCurrentScreen(nullptr);
}

// Planes find the DirectDraw object, the primary and the screen size through this link.
void CFastDraw::RegisterScreen(int nWidth, int nHeight) {
  ScreenLink link{m_DirectDraw.Get(), &m_Primary, nWidth, nHeight};
  SetCurrentScreen(&link);
}

// ---- Display change -------------------------------------------------------------------------

int CFastDraw::SetDisplay(bool bFullScreen, int nWidth, int nHeight, int nBpp) {
  if (nWidth) m_nWidth = nWidth;
  if (nHeight) m_nHeight = nHeight;
  if (nBpp == 0) nBpp = 16;
  m_nBpp = nBpp;
  // The ChangeDisplay result is dropped, so callers always get 0.
  ChangeDisplay(bFullScreen);
  return 0;
}

int CFastDraw::ChangeDisplay(bool bFullScreen) {
  if (!m_DirectDraw.Get()) return 1;
  const int width = m_nWidth, height = m_nHeight, bpp = m_nBpp;
  BeginChangeDisplay();
  // Full screen is tried first. If it succeeds, the windowed test returns at once because no
  // change is pending; otherwise the window is the fallback.
  if (bFullScreen) TestDisplayMode(width, height, true, bpp);
  TestDisplayMode(width, height, false, 0);
  // EndChangeDisplay's 1 here can only mean no test succeeded, since a missing DirectDraw object
  // was caught above.
  return EndChangeDisplay() != 0 ? 2 : 0;
}

void CFastDraw::BeginChangeDisplay() {
  m_bChangePending = 1;
  // Set only by a test that enters or leaves full screen, so End waits for the display only after
  // a real mode switch.
  m_bModeChanged = 0;
  IDirectDraw* dd = m_DirectDraw.Get();
  if (!dd) return;
  m_WorkPlane.Release();
  m_Clipper.Release();
  m_Primary.Release();
  // Exclusive mode is left and the desktop mode restored before any test, so a windowed test
  // starts from the desktop.
  if (m_bFullScreen) {
    if (FAILED(dd->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL)))
      ErrorLog.Out(SJ("CFastDraw::BeginChangeDisplayでSetCooperativeLevelに失敗.."));
    if (FAILED(dd->RestoreDisplayMode()))
      ErrorLog.Out(SJ("CFastDraw::BeginChangeDisplayでRestoreDisplayModeに失敗.."));
  }
}

void CFastDraw::TestDisplayMode(int nWidth, int nHeight, bool bFullScreen, int nBpp) {
  IDirectDraw* dd = m_DirectDraw.Get();
  // Once one test has succeeded the flag is clear, and later tests do nothing.
  if (!m_bChangePending || !dd) return;
  if (bFullScreen) {
    if (FAILED(dd->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
      ErrorLog.Out(SJ("CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗"));
      return;
    }
    if (FAILED(dd->SetDisplayMode((DWORD)nWidth, (DWORD)nHeight, (DWORD)nBpp))) {
      ErrorLog.Out(SJ("CFastDraw::TestDisplayModeのSetDisplayModeに失敗"));
      return;
    }
  } else if (FAILED(dd->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL))) {
    ErrorLog.Out(SJ("CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗"));
    return;
  }
  // Set when going into or coming out of full screen; windowed to windowed leaves it clear.
  if (m_bFullScreen || bFullScreen) m_bModeChanged = 1;
  m_bFullScreen = bFullScreen ? 1 : 0;

  // Registered before CreatePrimary, so that the primary and secondary find the new size through
  // the screen link.
  RegisterScreen(nWidth, nHeight);
  if (m_Primary.CreatePrimary(nWidth, nHeight) != 0) {
    ErrorLog.Out(SJ("CFastDraw::TestDisplayModeでCreatePrimaryに失敗"));
    return;
  }
  m_Clipper.Release();
  // Only windowed mode clips the primary to the window.
  if (!bFullScreen && m_Clipper.Clip(&m_Primary, m_hWnd) != 0) {
    ErrorLog.Out(SJ("CFastDraw::TestDisplayModeでClipに失敗"));
    return;
  }
  // On an 8-bit screen the back plane is an RGB555 DIB section, and a forced surface work plane
  // receives the copy that Present shows.
  const bool palette = m_Primary.GetSurfaceType() == eSurface_Palette8;
  if (palette) m_BackPlane.SetUseDIBSection(true);
  if (m_BackPlane.CreateSecondary(&m_Primary) != 0) {
    ErrorLog.Out(SJ("CFastDraw::TestDisplayModeでCreateSecondaryに失敗"));
    return;
  }
  if (palette) m_WorkPlane.InnerCreateSurface(nWidth, nHeight, false, true);

  SetFullScreenFlag(bFullScreen);
  ApplyScreenMode(m_hWnd, bFullScreen, nWidth, nHeight);
  if (CWindow* window = AppWindow()) window->ChangeScreenMode();
  // Reached only when every step succeeded. An early return leaves the change pending, so a later
  // test may retry and End reports failure.
  m_bChangePending = 0;
  m_nBpp = nBpp;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
}

int CFastDraw::EndChangeDisplay() {
  if (!m_DirectDraw.Get()) return 1;
  if (m_bChangePending) {
    ErrorLog.Out(SJ("CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗"));
    return 1;
  }
  // The display settles after a real mode change.
  if (m_bModeChanged) Sleep(500);
  // After the display settles, the depth, cursor (hidden in full screen), window size and mode are
  // updated, then every plane is rebuilt for the new surface type.
  UpdateScreenBpp();
  if (CWindow* window = AppWindow()) {
    window->ShowCursor(!m_bFullScreen);
    window->SetSize(m_nWidth, m_nHeight);
    SetFullScreenFlag(m_bFullScreen != 0);
    window->ChangeScreenMode();
  } else {
    SetFullScreenFlag(m_bFullScreen != 0);
  }
  CFastPlane::RestoreAll();
  BuildPalette555Table();
  return 0;
}

void CFastDraw::GetSize(int* pWidth, int* pHeight) const {
  if (pWidth) *pWidth = m_nWidth;
  if (pHeight) *pHeight = m_nHeight;
}

// FadeBlt looks only at the level's low byte: a level above 256 would wrap to a dark screen.
void CFastDraw::SetBrightness(int nBrightness) {
  m_nBrightness = std::clamp(nBrightness, 0, kNormalBrightness);
}

int CFastDraw::GetMenuHeight() { return GetMenu(m_hWnd) ? m_nMenuHeight : 0; }

int CFastDraw::RestoreIfLost() {
  IDirectDrawSurface* primary = m_Primary.GetSurface();
  // When the primary reports lost, the whole display change is redone in the current mode.
  if (primary && primary->IsLost() != DD_OK) return ChangeDisplay(m_bFullScreen != 0);
  return 0;
}

// ---- Present ----------------------------------------------------------------------------------

bool CFastDraw::HandleRestorePending() {
  // Re-entry guard: the message pump may deliver a WM_PAINT that comes back here, and the nested
  // call returns false, leaving the restore to the outer one.
  if (m_nRestoreDepth > 0) return false;
  ++m_nRestoreDepth;
  CApplication* app = CAppManager::GetApp();
  const bool goesOn = app && app->PumpMessages();
  // The restore runs after the pump, and only if the application goes on.
  if (goesOn && m_bRestorePending) {
    RestoreIfLost();
    m_bRestorePending = 0;
  }
  --m_nRestoreDepth;
  return goesOn;
}

void CFastDraw::OnDraw(const RECT* lpRect, bool bDrawLayers) {
  // Nothing is drawn while minimised, and a pending restore takes the place of this frame.
  if (IsIconic(m_hWnd)) return;
  if (m_bRestorePending) {
    HandleRestorePending();
    return;
  }
  if (!m_Primary.GetSurface()) return;
  if (bDrawLayers) {
    if (!m_DCLayers.IsEmpty()) {
      // DC layers paint with GDI on the back plane's DC, which EndPaint gives back before the
      // plane layers and the blit use the surface.
      if (HDC dc = m_BackPlane.BeginPaint()) {
        m_DCLayers.OnDrawDC(dc);
        m_BackPlane.EndPaint();
      }
    }
    m_PlaneLayers.OnDraw(this);
  }
  // Brightness applies after the layers, so they fade with the frame.
  ApplyBrightness();
  UpdateMenuBar();
  Present(lpRect);
}

void CFastDraw::OnDrawRects(CDirtyRectList* lpList, bool) {
  if (!lpList || IsIconic(m_hWnd)) return;
  if (m_bRestorePending) {
    HandleRestorePending();
    return;
  }
  if (!m_Primary.GetSurface()) return;
  UpdateMenuBar();
  // Each rectangle is blitted on its own from the back plane as it stands: no layers or fading are
  // redone.
  for (int i = 0; i < lpList->GetCount(); ++i) Present(&lpList->GetRect(i));
}

void CFastDraw::ApplyBrightness() {
  if (m_nBrightness != kNormalBrightness) m_BackPlane.FadeBlt(m_nBrightness, nullptr);
}

void CFastDraw::UpdateMenuBar() {
  if (!m_bFullScreen) {
    m_bMenuShown = 0;
    return;
  }
  // An inactive window keeps the last menu state.
  if (GetActiveWindow() != m_hWnd) return;
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  bool shown = false;
  // The menu bar is drawn while the cursor is within its height; Present then skips those rows so
  // that the blit does not cover it.
  if (cursor.y < m_nMenuHeight && GetMenu(m_hWnd)) {
    DrawMenuBar(m_hWnd);
    shown = m_nMenuHeight != 0;
  }
  m_bMenuShown = shown ? 1 : 0;
}

void CFastDraw::Present(const RECT* lpRect) {
  IDirectDrawSurface* primary = m_Primary.GetSurface();
  if (!primary) return;
  // E.g. with a shown menu of height 20, the default rectangle is (0,20,width,height), and a given
  // rectangle is clipped to start at row 20.
  const int top = m_bMenuShown ? m_nMenuHeight : 0;
  CFastPlane* shown = &m_BackPlane;
  // On an 8-bit primary the back plane is first copied into the work plane, and that plane is
  // blitted.
  if (m_Primary.GetSurfaceType() == eSurface_Palette8) {
    m_WorkPlane.InnerBltOpaque(&m_BackPlane, 0, 0);
    shown = &m_WorkPlane;
  }
  IDirectDrawSurface* source = shown->GetSurface();
  if (!source) return;
  RECT src = lpRect ? *lpRect : RECT{0, top, m_nWidth, m_nHeight};
  if (src.top < top) src.top = top;
  // Full screen blits at the same coordinates. A window moves the rectangle by the client area's
  // screen origin.
  if (m_bFullScreen) {
    primary->BltFast((DWORD)src.left, (DWORD)src.top, source, &src, DDBLTFAST_WAIT);
  } else {
    POINT origin{0, 0};
    ClientToScreen(m_hWnd, &origin);
    RECT dst = src;
    OffsetRect(&dst, origin.x, origin.y);
    primary->Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
  }
  PresentPrimarySurface(m_hWnd, primary, m_bFullScreen != 0, m_bFullScreen ? top : 0);
}

// ---- Window hook ------------------------------------------------------------------------------

HWND CFastDraw::GetOwnerWindow(HWND hWnd) { return GetWindow(hWnd, GW_OWNER); }

void CFastDraw::CollectOverlappingWindows(std::vector<RECT>* rects) {
  rects->clear();
  // Walks top-level windows from the top of the Z order down to the screen's window, so only
  // windows above it are seen.
  for (HWND h = GetTopWindow(nullptr); h && h != m_hWnd; h = GetWindow(h, GW_HWNDNEXT)) {
    bool owned = false;
    // The owner chain is bounded: a broken chain must not hang the repaint.
    HWND owner = GetOwnerWindow(h);
    for (int depth = 0; owner && depth < 64; ++depth) {
      if (owner == m_hWnd) {
        owned = true;
        break;
      }
      owner = GetOwnerWindow(owner);
    }
    // Only windows owned by the screen's window, directly or through their owners, count.
    if (!owned) continue;
    RECT r;
    if (!GetWindowRect(h, &r)) continue;
    // Kept only if it reaches into the screen area and is no larger than the screen.
    if (r.right > 0 && r.bottom > 0 && r.left <= m_nWidth && r.top <= m_nHeight &&
        r.right - r.left <= m_nWidth && r.bottom - r.top <= m_nHeight)
      rects->push_back(r);
  }
}

LRESULT CFastDraw::HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_PAINT: {
      // The hook sees every window, but only the screen window's paints are handled.
      if (hWnd != m_hWnd) return 0;
      PAINTSTRUCT ps;
      ::BeginPaint(hWnd, &ps);
      ::EndPaint(hWnd, &ps);
      // BeginPaint and EndPaint validate the area at once; the saved rectangle is then repainted
      // from the back plane.
      RECT paint = ps.rcPaint;
      if (m_bRestorePending && !HandleRestorePending()) return 0;
      if (!m_bFullScreen) {
        Present(&paint);
        return 0;
      }
      // Shifted down by the menu height, to match the offset Present applies.
      if (m_bMenuShown) OffsetRect(&paint, 0, m_nMenuHeight);
      m_DirtyRects.Reset();
      m_DirtyRects.AddRect(paint.left, paint.top, paint.right, paint.bottom, kDirtyRectCapacity);
      std::vector<RECT> over;
      CollectOverlappingWindows(&over);
      // With no windows above, the rectangle is presented whole.
      if (over.empty()) {
        Present(&paint);
        return 0;
      }
      for (const RECT& r : over) {
        POINT corner{r.left, r.top};
        // Each window rectangle moves into client coordinates at its own size.
        ScreenToClient(m_hWnd, &corner);
        if (m_bMenuShown) corner.y += m_nMenuHeight;
        m_DirtyRects.AddOccluder(corner.x, corner.y, corner.x + (r.right - r.left),
                                 corner.y + (r.bottom - r.top));
      }
      // Cuts the repaint around the overlapping windows, so the blits do not paint over them.
      m_DirtyRects.Optimize();
      OnDrawRects(&m_DirtyRects);
      return 0;
    }
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is handled, so it is not erased before the present.
      return 1;
    case WM_ACTIVATEAPP:
      // The restore check is deferred to the next draw or paint.
      if (wParam) m_bRestorePending = 1;
      return 0;
    case WM_PALETTECHANGED:
      BuildPalette555Table();
      return 0;
    default:
      return 0;
  }
}
