/*
 * Holds the cursor show count, the cursor position and the IME switch in the shared window table,
 * each read or written under the table's recursive lock.
 */
#include "platform/user/window_table.h"

using namespace winuser_internal;

// The window layer: cursor and IME.

int ShowCursor(BOOL show) {
  int n;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // Returns the count after the step, which may be negative.
    n = show ? ++G().cursorCount : --G().cursorCount;
  }
  WakeThread(MainThreadId());
  return n;
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  *pt = G().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  G().cursor = POINT{x, y};
  return TRUE;
}

BOOL WINNLSEnableIME(HWND, BOOL enable) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  BOOL old = G().imeEnabled ? TRUE : FALSE;
  // Returns the previous setting as TRUE or FALSE.
  G().imeEnabled = enable != FALSE;
  return old;
}
