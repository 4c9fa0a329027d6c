/*
 * Gives BeginPaint and EndPaint on top of GetDC and ReleaseDC, the queries over the order of
 * top-level windows, and the lookup of a window's SDL window. The order is built by walking the
 * window table backwards and skipping child windows and windows being destroyed, so the table's
 * last top-level entry is first. SDL windows are handed out only on the layer's main thread, with
 * SyncWindows run when a top-level window has none yet.
 */
#include "platform/gdi.h"
#include "platform/user/window_table.h"

#include <algorithm>
#include <cstring>

using namespace winuser_internal;

// The window layer: painting, window order.

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
  auto w = Find(hWnd);
  if (!w || !ps) return nullptr;
  // The paint area is always the whole client rectangle.
  std::memset(ps, 0, sizeof(*ps));
  GetClientRect(hWnd, &ps->rcPaint);
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // The window is marked valid here, before any drawing, so the queue makes no further WM_PAINT
    // until it is invalidated again.
    w->invalid = false;
  }
  ps->hdc = GetDC(hWnd);
  return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hWnd, ps->hdc);
  return TRUE;
}

namespace {

std::vector<HWND> TopLevelOrder() {
  std::vector<HWND> top;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  for (auto it = G().windows.rbegin(); it != G().windows.rend(); ++it)
    if (IsTopLevel(*it->second) && !it->second->destroying) top.push_back(it->second->handle);
  return top;
}

}  // namespace

HWND GetTopWindow(HWND hWnd) {
  // Only the null, desktop-wide query is answered; any other handle gives null.
  if (hWnd) return nullptr;
  const std::vector<HWND> top = TopLevelOrder();
  return top.empty() ? nullptr : top.front();
}

HWND GetWindow(HWND hWnd, UINT cmd) {
  auto w = Find(hWnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // A top-level window's parent field serves as its owner; child windows give null.
    return IsTopLevel(*w) ? w->parent : nullptr;
  }
  const std::vector<HWND> top = TopLevelOrder();
  if (top.empty()) return nullptr;
  if (cmd == GW_HWNDFIRST) return top.front();
  if (cmd == GW_HWNDLAST) return top.back();
  auto it = std::find(top.begin(), top.end(), hWnd);
  // A window not in the top-level list, such as a child or one being destroyed, gives null for
  // next and previous.
  if (it == top.end()) return nullptr;
  if (cmd == GW_HWNDNEXT) return it + 1 == top.end() ? nullptr : *(it + 1);
  if (cmd == GW_HWNDPREV) return it == top.begin() ? nullptr : *(it - 1);
  return nullptr;
}


namespace winuser_internal {

SDL_Window* SdlWindowOf(HWND hWnd, bool claim) {
  // Other threads always get null.
  if (!IsLayerMainThread()) return nullptr;
  auto w = Find(hWnd);
  if (!w || !IsTopLevel(*w)) return nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // The claim is recorded before the SDL window is looked at, so it holds even when none exists
    // yet.
    if (claim) w->claimed = true;
    if (w->sdl) return w->sdl;
  }
  // SyncWindows runs without the lock held, and the field is read again afterwards; it can still
  // be null.
  SyncWindows();
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return w->sdl;
}


}  // namespace winuser_internal


SDL_Window* GetSdlWindow(HWND hWnd) { return SdlWindowOf(hWnd, true); }
