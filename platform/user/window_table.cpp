/*
 * Holds the layer's single process-wide table and the basic lookups over it. G() allocates once
 * and never frees, so threads can still reach it during exit. Find, IsTopLevel and MenuHeight read
 * records; Forget unlinks one.
 */
#include "platform/user/window_table.h"

#include <unistd.h>

namespace winuser_internal {

Globals& G() {
  static Globals* g = new Globals;
  return *g;
}

DWORD MainThreadId() {
  static const DWORD id = (DWORD)getpid();
  return id;
}

std::shared_ptr<Window> Find(HWND h) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  auto it = G().windows.find((uintptr_t)h);
  return it == G().windows.end() ? nullptr : it->second;
}

bool IsTopLevel(const Window& w) { return (w.style & WS_CHILD) == 0; }

int MenuHeight(const Window& w) { return w.menu && IsTopLevel(w) ? kMenuBarHeight : 0; }

void Forget(const std::shared_ptr<Window>& w) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A handle already gone makes a second Forget return here without side effects.
  if (G().windows.erase((uintptr_t)w->handle) == 0) return;
  if (G().focus == w->handle) G().focus = nullptr;
  if (G().foreground == w->handle) G().foreground = nullptr;
  if (G().sdlFocus == w->handle) G().sdlFocus = nullptr;
  // A window's menu goes with it, as on the system.
  if (w->menu) DeleteMenuTree(w->menu);
  w->menu = nullptr;
  // The SDL window is parked in the graveyard for SyncWindows to destroy on the main thread.
  if (w->sdl) G().graveyard.push_back(w);
}

}  // namespace winuser_internal
