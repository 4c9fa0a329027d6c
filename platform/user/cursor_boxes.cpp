/*
 * Keeps the cursor show count, the cursor position and the IME switch in the shared window table
 * under its recursive lock. It shows a message box through a test handler if one is set, else
 * SDL's box on the layer's main thread, else a line on stderr and the default button's answer.
 */
#include "platform/sdl_video.h"
#include "platform/sjis.h"
#include "platform/user/window_table.h"

#include <cstdio>

using namespace winuser_internal;

// The window layer: cursor, boxes, IME.

int ShowCursor(BOOL show) {
  int n;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // The count moves by one per call and may go below zero; the value after the change is
    // returned, e.g. two hides from 0 return -1 then -2.
    n = show ? ++G().cursorCount : --G().cursorCount;
  }
  // Wakes the main thread's queue so a thread waiting there stops waiting and runs its next pass.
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

int MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string t = text ? text : "";
  const std::string c = caption ? caption : "Error";
  testing_hooks::MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(G().boxMutex);
    // The handler is copied under the box mutex and called after it is released, so a handler that
    // itself shows a box does not block on that mutex.
    handler = G().boxHandler;
  }
  if (handler) return handler(hWnd, t, c, type);
  const std::string tu = SjisToUtf8(t), cu = SjisToUtf8(c);
  // SDL's box is tried only on the layer's main thread; elsewhere r stays -1 and the fallback
  // below answers.
  int r = IsLayerMainThread() ? sdl_video::ShowMessageBox(cu, tu, type) : -1;
  if (r < 0) {
    std::fprintf(stderr, "[%s] %s\n", cu.c_str(), tu.c_str());
    // The low four bits pick the button set and the answer is its default button, e.g. MB_YESNO
    // with MB_DEFBUTTON2 gives IDNO.
    switch (type & 0xF) {
      case MB_YESNO:
      case MB_YESNOCANCEL: r = (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
      case MB_OKCANCEL: r = (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK; break;
      case MB_RETRYCANCEL: r = (type & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY; break;
      case MB_ABORTRETRYIGNORE: r = IDABORT; break;
      default: r = IDOK; break;
    }
  }
  return r;
}

BOOL WINNLSEnableIME(HWND, BOOL enable) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  BOOL old = G().imeEnabled ? TRUE : FALSE;
  G().imeEnabled = enable != FALSE;
  return old;
}
