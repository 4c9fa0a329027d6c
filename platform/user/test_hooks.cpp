/*
 * Gives tests a way to drive and inspect the window layer without a user: picking menu items,
 * replacing the message box handler, marking resources present, and reading cursor, IME and
 * on-screen window state. The Simulate calls hand events to sdl_video for a window's SDL id, so
 * they become messages only once the main thread pumps, which PumpVideo does. The simulation and
 * pump calls refuse to act off the layer's main thread.
 */
#include "platform/sdl_video.h"
#include "platform/ui_overlay.h"
#include "platform/user/window_table.h"

#include <cstring>

using namespace winuser_internal;

// The window layer: test hooks.

namespace testing_hooks {

// Posts WM_COMMAND with the id as if the user had picked it, but only when the window exists, has
// a menu, and the id is found by command and is not grayed. The table lock is dropped by the
// closing brace before posting.
bool ChooseMenuItem(HWND hWnd, UINT id) {
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    auto it = G().windows.find((uintptr_t)hWnd);
    if (it == G().windows.end() || !it->second->menu) return false;
    MenuItem* item = FindMenuItem(it->second->menu, id, MF_BYCOMMAND);
    if (!item || (item->flags & MF_GRAYED)) return false;
  }
  return PostMessageA(hWnd, WM_COMMAND, (WPARAM)id, 0) != FALSE;
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  // The handler has its own mutex, separate from the table lock.
  std::lock_guard<std::mutex> lock(G().boxMutex);
  G().boxHandler = std::move(handler);
}

void SetResourcePresent(const char* type, const char* name, bool present) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Any type other than "menu" selects the icon set, so ("icon", "X", true) inserts "X" into
  // icons. Presence in menus is what lets CreateWindowExA build a class's menu resource.
  std::set<std::string>& table = std::strcmp(type, "menu") == 0 ? G().menus : G().icons;
  if (present)
    table.insert(name);
  else
    table.erase(name);
}

// SyncWindows shows the system cursor while this count is zero or more.
int CursorShowCount() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().cursorCount;
}

// Off the main thread this reports false whatever SDL shows.
bool IsSystemCursorShown() { return IsLayerMainThread() && sdl_video::SystemCursorShown(); }

bool IsImeEnabled() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().imeEnabled;
}

void PumpVideo() {
  if (IsLayerMainThread()) SdlPump();
}

// Needs both an existing SDL window and a table record, so a window not yet made visible, or one
// with no video, gets false.
bool SimulateWindowEvent(HWND hWnd, WindowEvent event) {
  if (!IsLayerMainThread()) return false;
  SDL_Window* s = SdlWindowOf(hWnd, false);
  auto w = Find(hWnd);
  if (!s || !w) return false;
  using E = sdl_video::Event;
  switch (event) {
    case WindowEvent::kClose: sdl_video::PushWindowEvent(w->sdlId, E::kClose); break;
    case WindowEvent::kMinimize: sdl_video::PushWindowEvent(w->sdlId, E::kMinimized); break;
    case WindowEvent::kRestore: sdl_video::PushWindowEvent(w->sdlId, E::kRestored); break;
    case WindowEvent::kExpose: sdl_video::PushWindowEvent(w->sdlId, E::kExposed); break;
    case WindowEvent::kFocusGain: sdl_video::PushWindowEvent(w->sdlId, E::kFocusGained); break;
    case WindowEvent::kFocusLose: sdl_video::PushWindowEvent(w->sdlId, E::kFocusLost); break;
  }
  return true;
}

bool SimulateKey(HWND hWnd, int vk, bool down, bool alt) {
  if (!IsLayerMainThread()) return false;
  SDL_Window* s = SdlWindowOf(hWnd, false);
  auto w = Find(hWnd);
  if (!s || !w) return false;
  sdl_video::PushKeyEvent(w->sdlId, vk, down, alt);
  return true;
}

// These readers report what SDL currently shows and give false until SyncWindows has created the
// SDL window.
bool GetShownWindow(HWND hWnd, int* width, int* height, std::string* titleUtf8) {
  SDL_Window* s = SdlWindowOf(hWnd, false);
  return s && sdl_video::GetWindowInfo(s, width, height, titleUtf8);
}

bool GetShownWindowPosition(HWND hWnd, int* x, int* y) {
  SDL_Window* s = SdlWindowOf(hWnd, false);
  return s && sdl_video::GetPosition(s, x, y);
}

bool ReadShownWindow(HWND hWnd, int* width, int* height, std::vector<uint32_t>* pixels) {
  SDL_Window* s = SdlWindowOf(hWnd, false);
  return s && sdl_video::ReadWindowSurface(s, width, height, pixels);
}

void SetModalDriver(std::function<bool()> driver) { ui_overlay::SetModalDriver(std::move(driver)); }

}  // namespace testing_hooks
