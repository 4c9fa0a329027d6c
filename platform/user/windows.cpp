/*
 * Implements the window-management calls over the shared table: creating and destroying records,
 * visibility, position and size, text, styles, focus and paint flags. Most calls only edit the
 * record under the table lock; SyncWindows later mirrors the changes onto SDL windows on the main
 * thread, and WakeThread prompts the owner thread to notice paint work. The record's rect is the
 * outer rectangle in screen coordinates, and a top-level window with a menu gives its top
 * kMenuBarHeight rows to the bar, so client coordinates start below it.
 */
#include "platform/kernel.h"
#include "platform/sdl_video.h"
#include "platform/user/window_table.h"

#include <algorithm>
#include <cstring>

using namespace winuser_internal;

// The window layer: windows.

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                     LPVOID) {
  RegisterSystemClasses();
  if (!className) return nullptr;
  auto w = std::make_shared<Window>();
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    auto it = G().classes.find(className);
    // An unknown class or unknown parent fails before anything is added to the table.
    if (it == G().classes.end()) return nullptr;
    if (parent && !G().windows.count((uintptr_t)parent)) return nullptr;
    const WndClass& c = it->second;
    // Handles come from a counter stepping by 4: the first window gets 0x10000, the next 0x10004.
    w->handle = (HWND)G().nextHandle;
    G().nextHandle += 4;
    w->thread = GetCurrentThreadId();
    w->mainThreadWindow = w->thread == MainThreadId();
    w->className = className;
    w->systemClass = c.system;
    w->caption = windowName ? windowName : "";
    w->proc = c.proc;
    w->icon = c.icon;
    // Casting through DWORD zero-extends, so a style with its high bit set does not sign-extend
    // into LONG_PTR.
    w->style = (LONG_PTR)(DWORD)style;
    w->exStyle = exStyle;
    w->parent = parent;
    w->visible = (style & WS_VISIBLE) != 0;
    w->invalid = true;
    // Only top-level windows get a menu: a passed menu is used only if it is live, otherwise the
    // class's menu resource is built when its name is marked present.
    if (!(style & WS_CHILD)) {
      if (menu && G().liveMenus.count(menu)) {
        w->menu = menu;
      } else if (!c.menuName.empty() && G().menus.count(c.menuName)) {
        w->menu = BuildMenuResource(c.menuName);
      }
    }
    // A default width yields 640x480 and discards the given height.
    if (width == CW_USEDEFAULT) width = 640, height = 480;
    // The record holds 0,0 but defaultPos stops SyncWindows and PlaceSdlWindow from moving the SDL
    // window.
    if (x == CW_USEDEFAULT) {
      w->defaultPos = true;
      x = 0;
      y = 0;
    }
    // Negative sizes clamp to zero: x 10 with width -5 gives left 10, right 10.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    G().windows[(uintptr_t)w->handle] = w;
  }
  MyQueue();
  // WM_CREATE is sent with no lock held; a result of -1 destroys the half-made window and fails
  // the creation.
  if (CallProc(w->handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(w->handle);
    return nullptr;
  }
  return w->handle;
}

BOOL DestroyWindow(HWND hWnd) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // A procedure calling DestroyWindow again during WM_DESTROY gets FALSE here.
    if (w->destroying) return FALSE;
    // Another thread's window is only forgotten, with no messages, once its owner queue is missing
    // or no longer alive; while that thread lives the call fails.
    if (w->thread != GetCurrentThreadId()) {
      auto q = QueueOf(w->thread);
      if (q) {
        std::lock_guard<std::mutex> ql(q->m);
        if (q->alive) return FALSE;
      }
      Forget(w);
      return TRUE;
    }
    w->destroying = true;
    w->visible = false;
  }
  // Children first, as the system does.
  std::vector<HWND> children;
  {
    // Children are collected under the lock and destroyed after it, since destruction calls
    // procedures; grandchildren go through the recursion.
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, c] : G().windows)
      if (c->parent == hWnd) children.push_back(c->handle);
  }
  for (HWND c : children) DestroyWindow(c);
  CallProc(hWnd, WM_DESTROY, 0, 0);
  CallProc(hWnd, WM_NCDESTROY, 0, 0);
  Forget(w);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hWnd) {
  auto w = Find(hWnd);
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return w && w->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
  auto w = Find(hWnd);
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return w && w->minimized ? TRUE : FALSE;
}


namespace winuser_internal {

// Packs the client width into the low word and the height below any menu bar into the high word,
// truncated to 16 bits: a 640x480 rect without a menu gives low 640, high 480.
LPARAM ClientSizeParam(const Window& w) {
  return MAKELPARAM((WORD)(w.rect.right - w.rect.left),
                    (WORD)(w.rect.bottom - w.rect.top - MenuHeight(w)));
}


}  // namespace winuser_internal

namespace {

// WM_SIZE goes straight to the procedure in the owner thread, through the queue elsewhere.
void NotifySize(const std::shared_ptr<Window>& w, WPARAM kind) {
  LPARAM size;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // A minimized window reports a size of zero.
    size = kind == SIZE_MINIMIZED ? 0 : ClientSizeParam(*w);
  }
  // The owner thread gets WM_SIZE at once; any other thread queues it so the procedure runs on its
  // owner.
  if (w->thread == GetCurrentThreadId())
    CallProc(w->handle, WM_SIZE, kind, size);
  else
    PostToOwner(w, WM_SIZE, kind, size);
}

}  // namespace

namespace winuser_internal {

void PostToOwner(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostMessageA(w->handle, msg, wParam, lParam);
}


}  // namespace winuser_internal

// Returns the previous visibility, not success. WM_SIZE follows only a change into or out of
// minimized; SW_SHOWMAXIMIZED counts as a restore, and other commands just show.
BOOL ShowWindow(HWND hWnd, int cmdShow) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  bool was;
  int sizeMsg = -1;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    was = w->visible;
    switch (cmdShow) {
      case SW_HIDE:
        w->visible = false;
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
      case SW_SHOWMINNOACTIVE:
        w->visible = true;
        if (!w->minimized) sizeMsg = SIZE_MINIMIZED;
        w->minimized = true;
        break;
      case SW_SHOWNORMAL:
      case SW_RESTORE:
      case SW_SHOWMAXIMIZED:
        w->visible = true;
        if (w->minimized) sizeMsg = SIZE_RESTORED;
        w->minimized = false;
        break;
      default:
        w->visible = true;
        break;
    }
    // Becoming visible marks the window for painting.
    if (w->visible && !was) w->invalid = true;
  }
  if (sizeMsg >= 0) NotifySize(w, (WPARAM)sizeMsg);
  WakeThread(w->thread);
  return was ? TRUE : FALSE;
}

// Ignores the insert-after window and z-order flags and sends no messages; the SDL window follows
// at the next SyncWindows. Moving clears defaultPos so the position is then applied.
BOOL SetWindowPos(HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  RECT& r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // OffsetRect keeps the size: 10,10,110,60 moved to 0,0 becomes 0,0,100,50.
    OffsetRect(&r, x - r.left, y - r.top);
    w->defaultPos = false;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  if (flags & SWP_SHOWWINDOW) w->visible = true;
  if (flags & SWP_HIDEWINDOW) w->visible = false;
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL) {
  // The repaint flag is ignored.
  return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL GetWindowRect(HWND hWnd, RECT* rect) {
  auto w = Find(hWnd);
  if (!w || !rect) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect) {
  auto w = Find(hWnd);
  if (!w || !rect) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  *rect = RECT{0, 0, w->rect.right - w->rect.left,
               std::max<LONG>(0, w->rect.bottom - w->rect.top - MenuHeight(*w))};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pt) {
  auto w = Find(hWnd);
  if (!w || !pt) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  pt->x += w->rect.left;
  pt->y += w->rect.top + MenuHeight(*w);
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* pt) {
  auto w = Find(hWnd);
  if (!w || !pt) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  pt->x -= w->rect.left;
  pt->y -= w->rect.top + MenuHeight(*w);
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
  if (!rect) return FALSE;
  // The frame and caption belong to the window manager, outside our window.
  if (menu && !(style & WS_CHILD)) rect->top -= kMenuBarHeight;
  return TRUE;
}

LONG_PTR SetWindowLongA(HWND hWnd, int index, LONG_PTR value) {
  auto w = Find(hWnd);
  if (!w) return 0;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  LONG_PTR old = 0;
  switch (index) {
    case GWL_USERDATA: old = w->userData; w->userData = value; break;
    case GWL_WNDPROC: old = (LONG_PTR)w->proc; w->proc = (WNDPROC)value; break;
    case GWL_STYLE: {
      old = w->style;
      // Changing WS_CHILD on a window with a menu moves the bottom by the bar height so the client
      // height stays the same.
      const int before = MenuHeight(*w);
      w->style = value;
      w->rect.bottom += MenuHeight(*w) - before;
      // Setting the style can make a window visible but never hides it.
      w->visible = (value & WS_VISIBLE) != 0 || w->visible;
      break;
    }
    case GWL_EXSTYLE: old = w->exStyle; w->exStyle = value; break;
    default: break;
  }
  return old;
}

LONG_PTR GetWindowLongA(HWND hWnd, int index) {
  auto w = Find(hWnd);
  if (!w) return 0;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  switch (index) {
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    // WS_VISIBLE and WS_MINIMIZE are reported from the flags, not from the stored style.
    case GWL_STYLE: return w->style | (w->visible ? WS_VISIBLE : 0) | (w->minimized ? WS_MINIMIZE : 0);
    case GWL_EXSTYLE: return w->exStyle;
    default: return 0;
  }
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR text) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A null text gives an empty caption; SyncWindows retitles the SDL window when the caption
  // changes.
  w->caption = text ? text : "";
  return TRUE;
}

// Copies at most size-1 bytes plus a terminator and returns the count: "Hello" into size 4 gives
// "Hel" and 3. A null buffer or non-positive size writes nothing and returns 0.
static int CopyOut(const std::string& s, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  int n = std::min<int>((int)s.size(), size - 1);
  std::memcpy(out, s.data(), (size_t)n);
  out[n] = 0;
  return n;
}

int GetWindowTextA(HWND hWnd, LPSTR out, int size) {
  auto w = Find(hWnd);
  // An unknown window still gets an empty string written.
  if (!w) return CopyOut("", out, size);
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return CopyOut(w->caption, out, size);
}

int GetClassNameA(HWND hWnd, LPSTR out, int size) {
  auto w = Find(hWnd);
  if (!w) return 0;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return CopyOut(w->className, out, size);
}

HWND SetFocus(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  HWND old = G().focus;
  // A null handle clears focus; an unknown handle fails and leaves focus alone. The previous focus
  // is returned.
  if (hWnd && !G().windows.count((uintptr_t)hWnd)) return nullptr;
  G().focus = hWnd;
  return old;
}

HWND GetFocus() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().focus;
}

BOOL SetForegroundWindow(HWND hWnd) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    G().foreground = hWnd;
    G().focus = hWnd;
    // SyncWindows raises once per counted request it has not yet shown, then the main thread is
    // woken to do it.
    ++w->raiseRequests;
  }
  WakeThread(MainThreadId());
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().foreground;
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL UpdateWindow(HWND hWnd) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  bool paint;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // Painting happens only on the owner thread; clearing invalid before WM_PAINT keeps an
    // invalidation made during the paint.
    paint = w->invalid && w->thread == GetCurrentThreadId();
    if (paint) w->invalid = false;
  }
  if (paint) CallProc(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // The rect is ignored: the whole window becomes invalid and its owner thread is woken.
    w->invalid = true;
  }
  WakeThread(w->thread);
  return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  w->invalid = false;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* processId) {
  auto w = Find(hWnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->thread;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> top;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // Reverse key order lists the newest handles first; windows destroyed since the snapshot are
    // skipped, and a FALSE from the callback stops the walk with FALSE.
    for (auto it = G().windows.rbegin(); it != G().windows.rend(); ++it)
      if (IsTopLevel(*it->second)) top.push_back(it->second->handle);
  }
  for (HWND h : top)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

int GetSystemMetrics(int index) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Screen size comes from SetScreenMetrics if set, else the desktop size cached on first
  // main-thread query, else 1024x768; other threads see the fallback until the main thread has
  // queried.
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
    if (G().screenW > 0) return index == SM_CXSCREEN ? G().screenW : G().screenH;
    if (G().desktopW == 0 && IsLayerMainThread())
      sdl_video::DesktopSize(&G().desktopW, &G().desktopH);
    if (G().desktopW == 0) return index == SM_CXSCREEN ? 1024 : 768;
    return index == SM_CXSCREEN ? G().desktopW : G().desktopH;
  }
  if (index == SM_CYMENU) return kMenuBarHeight;
  // The caption belongs to the window manager, so it takes no height here.
  if (index == SM_CYCAPTION) return 0;
  return 0;
}

void SetScreenMetrics(int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A non-positive dimension clears both values, returning the screen size to the desktop size.
  G().screenW = width > 0 && height > 0 ? width : 0;
  G().screenH = width > 0 && height > 0 ? height : 0;
}
