#include "platform/input_sdl.h"
#include "platform/present.h"
#include "platform/sdl_video.h"
#include "platform/sjis.h"
#include "platform/ui_overlay.h"
#include "platform/user/window_table.h"

#include <algorithm>

using namespace winuser_internal;

// The window layer: the SDL side.

namespace {

void SetAppActive(bool active) {
  std::vector<std::shared_ptr<Window>> top;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    if (G().appActive == active) return;
    G().appActive = active;
    for (auto& [k, w] : G().windows)
      if (IsTopLevel(*w) && !w->destroying) top.push_back(w);
  }
  for (auto& w : top) PostMessageA(w->handle, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

std::shared_ptr<Window> BySdlId(uint32_t id) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  for (auto& [k, w] : G().windows)
    if (w->sdl && w->sdlId == id) return w;
  return nullptr;
}

unsigned ButtonMk(int button) {
  return button == 1 ? MK_LBUTTON : button == 2 ? MK_MBUTTON : button == 3 ? MK_RBUTTON : 0u;
}

// A press on a window's menu bar seen while the event queue is drained.
struct MenuPress {
  HWND hwnd = nullptr;
  int x = 0;
};
thread_local MenuPress t_menuPress;

void HandleEvent(const sdl_video::Event& e) {
  using E = sdl_video::Event;
  auto w = BySdlId(e.windowId);
  if (!w) return;
  HWND h = w->handle;
  switch (e.kind) {
    case E::kClose:
      PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case E::kMinimized: {
      bool changed;
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        changed = !w->minimized;
        w->minimized = w->shownMinimized = true;
      }
      if (changed) PostMessageA(h, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    }
    case E::kRestored: {
      bool changed;
      LPARAM size;
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        changed = w->minimized;
        w->minimized = w->shownMinimized = false;
        w->invalid = true;
        size = ClientSizeParam(*w);
      }
      if (changed) PostMessageA(h, WM_SIZE, SIZE_RESTORED, size);
      WakeThread(w->thread);
      break;
    }
    case E::kExposed: {
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        w->invalid = true;
        w->shownContent = ~0u;
      }
      WakeThread(w->thread);
      break;
    }
    case E::kFocusGained: {
      std::lock_guard<std::recursive_mutex> lock(G().m);
      G().sdlFocus = h;
      break;
    }
    case E::kFocusLost: {
      std::lock_guard<std::recursive_mutex> lock(G().m);
      if (G().sdlFocus == h) G().sdlFocus = nullptr;
      break;
    }
    case E::kKeyDown:
    case E::kKeyUp: {
      const bool down = e.kind == E::kKeyDown;
      const bool sys = e.alt || e.vk == VK_F10 || e.vk == VK_MENU;
      UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      DWORD lp = 1u | ((DWORD)(e.scancode & 0xFF) << 16);
      if (e.alt) lp |= KF_ALTDOWN_BIT;
      if (!down || e.repeat) lp |= 1u << 30;
      if (!down) lp |= 1u << 31;
      PostMessageA(h, msg, (WPARAM)e.vk, (LPARAM)lp);
      break;
    }
    case E::kMouseMove:
    case E::kMouseDown:
    case E::kMouseUp: {
      // In a window the bar lies above the picture. Full screen shows no bar unless the
      // program pulled it down over the picture's top rows: only a bar that is drawn takes
      // clicks, and the points carry the picture's own pixels.
      int band = 0;
      const bool fullScreen = ShownFullScreen(h, &band);
      int cy;
      bool onBar;
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        const int bar = MenuHeight(*w);
        cy = fullScreen ? e.y : e.y - bar;
        onBar = fullScreen ? bar > 0 && e.y >= 0 && e.y < band : cy < 0;
        G().cursor = POINT{w->rect.left + e.x, w->rect.top + e.y};
      }
      // A button that went down on the bar or in a menu, dialog or box is theirs: the
      // program sees it up until it goes up (or, its release missed, down again).
      if (e.kind != E::kMouseMove) input_sdl::ReleaseHeldOverMouseButtons(ButtonMk(e.button));
      if (onBar) {  // the menu runs once this batch of events is through
        if (e.kind == E::kMouseDown) input_sdl::HoldOverMouseButtons(ButtonMk(e.button));
        if (e.kind == E::kMouseDown && e.button == 1) t_menuPress = {h, e.x};
        break;
      }
      const unsigned buttons = e.buttons & ~input_sdl::HeldOverMouseButtons();
      UINT msg = WM_MOUSEMOVE;
      if (e.kind != E::kMouseMove) {
        const bool down = e.kind == E::kMouseDown;
        msg = e.button == 1   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
              : e.button == 3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                              : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
      }
      PostMessageA(h, msg, buttons, MAKELPARAM((WORD)e.x, (WORD)cy));
      break;
    }
    case E::kWheel: {
      // As the system does: the key state in the low word, the delta in the high word and
      // the pointer in screen coordinates, wherever over the window it is.
      LPARAM at;
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        G().cursor = POINT{w->rect.left + e.x, w->rect.top + e.y};
        at = MAKELPARAM((WORD)(SHORT)G().cursor.x, (WORD)(SHORT)G().cursor.y);
      }
      const int delta = std::clamp(e.wheel, -32768, 32767);
      const unsigned buttons = e.buttons & ~input_sdl::HeldOverMouseButtons();
      PostMessageA(h, WM_MOUSEWHEEL, (WPARAM)MAKELONG((WORD)buttons, (WORD)(SHORT)delta), at);
      break;
    }
  }
}

std::string Utf8Title(const std::string& sjis) { return SjisToUtf8(sjis); }


}  // namespace

namespace winuser_internal {

// Brings SDL's windows in line with the records (main thread, holding the table lock).
void SyncWindows() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  for (auto& dead : G().graveyard) {
    sdl_video::DestroySdlWindow(dead->sdl);
    dead->sdl = nullptr;
  }
  G().graveyard.clear();
  for (auto& [k, wp] : G().windows) {
    Window& w = *wp;
    if (!IsTopLevel(w) || w.destroying) continue;
    const int ow = w.rect.right - w.rect.left, oh = w.rect.bottom - w.rect.top;
    if (!w.sdl) {
      if (!w.visible || !sdl_video::VideoAvailable()) continue;
      w.shownTitle = Utf8Title(w.caption);
      w.shownCaption = w.caption;
      w.sdl = sdl_video::CreateSdlWindow(w.shownTitle, w.rect.left, w.rect.top, w.defaultPos, ow,
                                         oh, (w.style & WS_THICKFRAME) != 0, &w.sdlId);
      if (!w.sdl) continue;
      if (w.icon) sdl_video::SetProgramIcon(w.sdl);
      w.shownRect = w.rect;
      w.shownVisible = false;
      w.shownMinimized = false;
      // A window shown by the program takes the activation without any WM_ACTIVATEAPP,
      // as it happens inside creation on the system.
      if (!G().appActive) G().appActive = true;
      G().sdlFocus = w.handle;
    }
    if (w.caption != w.shownCaption) {
      const std::string title = Utf8Title(w.caption);
      if (title != w.shownTitle) sdl_video::SetTitle(w.sdl, title);
      w.shownTitle = title;
      w.shownCaption = w.caption;
    }
    if (!EqualRect(&w.rect, &w.shownRect)) {
      if (w.rect.left != w.shownRect.left || w.rect.top != w.shownRect.top)
        if (!w.defaultPos) sdl_video::SetPosition(w.sdl, w.rect.left, w.rect.top);
      if (ow != w.shownRect.right - w.shownRect.left || oh != w.shownRect.bottom - w.shownRect.top) {
        sdl_video::SetSize(w.sdl, ow, oh);
        w.shownContent = ~0u;  // a new surface to paint
      }
      w.shownRect = w.rect;
    }
    if (w.visible != w.shownVisible) {
      sdl_video::Show(w.sdl, w.visible);
      w.shownVisible = w.visible;
    }
    if (w.minimized != w.shownMinimized) {
      if (w.minimized)
        sdl_video::Minimize(w.sdl);
      else
        sdl_video::Restore(w.sdl);
      w.shownMinimized = w.minimized;
    }
    if (w.raiseRequests != w.shownRaises) {
      sdl_video::Raise(w.sdl);
      w.shownRaises = w.raiseRequests;
    }
    if (w.visible && !w.claimed && w.contentVersion != w.shownContent) {
      if (w.className == "LISTBOX")
        sdl_video::DrawListBox(w.sdl, MenuHeight(w), w.items, w.cursel);
      else
        sdl_video::DrawBlankWindow(w.sdl, MenuHeight(w));
      w.shownContent = w.contentVersion;
    }
  }
  const bool show = G().cursorCount >= 0;
  if (show != G().cursorShown) {
    sdl_video::ShowSystemCursor(show);
    G().cursorShown = show;
  }
}

void SdlPump() {
  static thread_local int depth = 0;
  if (depth > 0) return;  // an SDL event watch or a box pumping back into us
  ++depth;
  SyncWindows();
  bool hadFocus;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    hadFocus = G().sdlFocus != nullptr;
  }
  sdl_video::PollEvents(HandleEvent);
  if (t_menuPress.hwnd) {
    const MenuPress press = t_menuPress;
    t_menuPress = MenuPress{};
    ui_overlay::MenuBarPress(press.hwnd, press.x);
  }
  bool hasFocus;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    hasFocus = G().sdlFocus != nullptr;
  }
  // Focus moving between two of our windows arrives as a loss and a gain in one batch
  // and is no change of the active application.
  if (hadFocus != hasFocus) SetAppActive(hasFocus);
  SyncWindows();
  --depth;
}


}  // namespace winuser_internal

bool DisplayAvailable(std::string* why) {
  std::string reason;
  if (sdl_video::HasDisplay(&reason)) return true;
  if (why) *why = reason;
  return false;
}

void PlaceSdlWindow(HWND hWnd) {
  auto w = Find(hWnd);
  if (!w || !IsLayerMainThread()) return;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (!w->sdl) return;
  sdl_video::SetSize(w->sdl, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
  if (!w->defaultPos) sdl_video::SetPosition(w->sdl, w->rect.left, w->rect.top);
  w->shownRect = w->rect;
}
