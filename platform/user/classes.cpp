/*
 * Keeps the window class table and answers resource lookups by name. The system classes go in
 * once, before any program class is registered, so a program cannot take their names.
 * UnregisterClassA refuses to remove them. Resources are found only by string name, in the shared
 * menu and icon tables, and come back as fixed handles.
 */
#include "platform/user/window_table.h"

#include <cstring>

namespace winuser_internal {

void RegisterSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const char* const names[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX",
                                        "MDICLIENT", "SCROLLBAR", "STATIC"};
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (const char* n : names) {
      WndClass c;
      c.name = n;
      // Only LISTBOX gets its own procedure; the others act as plain default windows.
      c.proc = std::strcmp(n, "LISTBOX") == 0 ? ListBoxProc : DefWindowProcA;
      c.system = true;
      G().classes[n] = c;
    }
  });
}

}  // namespace winuser_internal

using namespace winuser_internal;

// The window layer: classes and resources.

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  RegisterSystemClasses();
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A duplicate name fails with 0 and keeps the first registration.
  if (G().classes.count(wc->lpszClassName)) return 0;
  WndClass c;
  c.name = wc->lpszClassName;
  c.proc = wc->lpfnWndProc;
  c.icon = wc->hIcon;
  c.brush = wc->hbrBackground;
  // Integer menu resource ids are not kept; only a string name is.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c.menuName = wc->lpszMenuName;
  G().classes[c.name] = c;
  // The atom is the class count masked to 16 bits: seven system classes plus this one gives 8.
  return (ATOM)(G().classes.size() & 0xFFFF);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  auto it = G().classes.find(className);
  if (it == G().classes.end() || it->second.system) return FALSE;
  G().classes.erase(it);
  return TRUE;
}

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (type == RT_MENU && G().menus.count(name)) return (HRSRC)(uintptr_t)0x4000;
  if ((type == RT_ICON || type == MAKEINTRESOURCEA(14)) && G().icons.count(name))
    return (HRSRC)(uintptr_t)0x3000;
  return nullptr;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
  if (!name) return nullptr;
  // An integer name is handed back as the handle itself.
  if (IS_INTRESOURCE(name)) return (HICON)(uintptr_t)name;  // stock icons
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().icons.count(name) ? (HICON)(uintptr_t)0x3001 : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  return name && IS_INTRESOURCE(name) ? (HCURSOR)(uintptr_t)name : nullptr;
}
