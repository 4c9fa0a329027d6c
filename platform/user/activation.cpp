/*
 * Looks up the process's main window in the shared window table and posts activation requests.
 */
#include "platform/user/window_table.h"

using namespace winuser_internal;

// The window layer: activation.

HWND GetProcessMainWindow() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Order is the table's own; the first qualifying window is returned.
  for (auto& [k, w] : G().windows)
    if (w->mainThreadWindow && IsTopLevel(*w) && !w->systemClass && !w->destroying)
      return w->handle;
  return nullptr;
}

BOOL RequestWindowActivation(HWND hWnd) {
  return hWnd && PostMessageA(hWnd, kActivateRequest, 0, 0) ? TRUE : FALSE;
}
