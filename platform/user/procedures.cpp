/*
 * Gives the default handling of window messages: closing, the system commands, and the keyboard
 * path that opens the window menu, plus a list box procedure that keeps its strings in the
 * window's items. Per-thread flags record whether Alt or F10 went down with no other key after it,
 * and WM_SYSKEYUP sends SC_KEYMENU only when the matching flag is set and the program is active.
 */
#include "platform/ui_overlay.h"
#include "platform/user/window_table.h"

#include <cstring>

using namespace winuser_internal;

// The window layer: procedures.

namespace {

// Alt pressed and released with no other key between opens the window menu, and so does
// F10; a release whose press the window never saw (the press closed the menu) does not.
thread_local bool t_altAlone = false;
// Set only when the latest system key press was F10; any other key press clears it.
thread_local bool t_f10Down = false;

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      // Destroys at once; SC_CLOSE reaches here only through SendMessageA, so the window's own
      // procedure sees WM_CLOSE first.
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are masked off before comparing with the SC_ codes.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: return SendMessageA(hWnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
        case SC_KEYMENU: ui_overlay::MenuKeyboard(hWnd); return 0;
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU) {
        // Bit 30 of lParam is set on auto-repeat, so only a fresh press arms the flag and holding
        // Alt changes nothing.
        if (!(lParam & (1 << 30))) t_altAlone = true;  // a first press, not a repeat
        return 0;
      }
      t_altAlone = false;
      t_f10Down = wParam == VK_F10;
      // Alt+F4 turns into SC_CLOSE sent to the window, which in turn becomes WM_CLOSE.
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT))
        return SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYDOWN:
      // Any ordinary key press cancels a pending Alt or F10 menu.
      t_altAlone = t_f10Down = false;
      return 0;
    case WM_SYSKEYUP:
      if ((wParam == VK_F10 && t_f10Down) || (wParam == VK_MENU && t_altAlone)) {
        t_altAlone = t_f10Down = false;
        // Alt let go as the program lost the focus (Alt+Tab to another program) opens nothing.
        {
          std::lock_guard<std::recursive_mutex> lock(G().m);
          if (!G().appActive) return 0;
        }
        return SendMessageA(hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_PAINT:
      // Validating stops the queue from making more WM_PAINT for this window.
      ValidateRect(hWnd, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased.
      return 1;
    case WM_NCCREATE:
      // TRUE lets window creation go on.
      return TRUE;
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null procedure falls back to the default handling.
  return proc ? proc(hWnd, msg, wParam, lParam) : DefWindowProcA(hWnd, msg, wParam, lParam);
}


namespace winuser_internal {

LRESULT ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hWnd);
  if (!w) return LB_ERR;
  // A unique_lock, so the default branch can release the lock before calling DefWindowProcA, which
  // may destroy the window or send messages.
  std::unique_lock<std::recursive_mutex> lock(G().m);
  auto& items = w->items;
  switch (msg) {
    case LB_ADDSTRING:
      if (!lParam) return LB_ERR;
      items.emplace_back((const char*)lParam);
      ++w->contentVersion;
      return (LRESULT)items.size() - 1;
    case LB_INSERTSTRING: {
      if (!lParam) return LB_ERR;
      int at = (int)wParam;
      // Out-of-range positions, -1 included, append: e.g. position 9 into 3 items inserts at 3 and
      // returns 3.
      if (at < 0 || at > (int)items.size()) at = (int)items.size();
      items.insert(items.begin() + at, (const char*)lParam);
      ++w->contentVersion;
      return at;
    }
    case LB_DELETESTRING:
      if (wParam >= items.size()) return LB_ERR;
      items.erase(items.begin() + (ptrdiff_t)wParam);
      // The selection is cleared only when it now points past the end; deleting an item before it
      // leaves the index as it was.
      if (w->cursel >= (int)items.size()) w->cursel = -1;
      ++w->contentVersion;
      // Returns the number of items left.
      return (LRESULT)items.size();
    case LB_RESETCONTENT:
      items.clear();
      w->cursel = -1;
      ++w->contentVersion;
      return 0;
    case LB_GETCOUNT:
      return (LRESULT)items.size();
    case LB_SETCURSEL:
      // The version is bumped even when the call fails.
      ++w->contentVersion;
      if ((int)wParam == -1 || wParam >= items.size()) {
        w->cursel = -1;
        // -1 clears the selection and returns 0; any other out-of-range index also clears it but
        // returns LB_ERR.
        return (int)wParam == -1 ? 0 : LB_ERR;
      }
      w->cursel = (int)wParam;
      return w->cursel;
    case LB_GETCURSEL:
      return w->cursel;
    case LB_GETTEXTLEN:
      return wParam < items.size() ? (LRESULT)items[wParam].size() : LB_ERR;
    case LB_GETTEXT:
      // Like the system, the caller's buffer must hold LB_GETTEXTLEN + 1 bytes.
      if (wParam >= items.size() || !lParam) return LB_ERR;
      // Copies the terminating zero as well.
      std::memcpy((char*)lParam, items[wParam].c_str(), items[wParam].size() + 1);
      return (LRESULT)items[wParam].size();
    default:
      lock.unlock();
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}


}  // namespace winuser_internal
