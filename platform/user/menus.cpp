/*
 * Menus are heap Menu objects whose handle is their address, recorded in the liveMenus set; every
 * call checks a handle against that set under the table lock before using it. An item holds either
 * a command id or a pop-up handle, so menus form trees that DeleteMenuTree frees as a whole and
 * FindMenuItem searches depth-first. Named resources map to optional builder functions. Changes
 * bump the content version of windows that have a menu, and SetMenu keeps the client height by
 * moving the outer rectangle's bottom.
 */
#include "platform/user/window_table.h"

#include <algorithm>
#include <cstring>

using namespace winuser_internal;

HMENU CreateMenu() {
  // Registering the address in liveMenus is what lets the other calls accept this handle.
  HMENU m = (HMENU) new Menu;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  G().liveMenus.insert(m);
  return m;
}

HMENU CreatePopupMenu() { return CreateMenu(); }


namespace winuser_internal {


// The menu of a registered resource, or an empty one for a name only listed as present.
HMENU BuildMenuResource(const std::string& name) {
  HMENU (*build)() = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // A name never registered gives null; a registered name with no builder gives a fresh empty
    // menu.
    if (!G().menus.count(name)) return nullptr;
    auto it = G().menuBuilders.find(name);
    if (it != G().menuBuilders.end()) build = it->second;
  }
  // The builder runs after the lock is released.
  return build ? build() : CreateMenu();
}

// Caller holds the table lock; a handle not in liveMenus, including one already destroyed, gives
// null.
Menu* LiveMenu(HMENU menu) { return G().liveMenus.count(menu) ? (Menu*)menu : nullptr; }

// Deletes a menu and the pop-ups its items own (holding the table lock).
void DeleteMenuTree(HMENU menu) {
  // Erasing first means a handle reached a second time, through two parents or a cycle of pop-ups,
  // returns here instead of being deleted again.
  if (!G().liveMenus.erase(menu)) return;
  for (auto& [k, w] : G().windows)
    if (w->menu == menu) w->menu = nullptr;
  Menu* m = (Menu*)menu;
  for (MenuItem& item : m->items)
    if (item.popup) DeleteMenuTree(item.popup);
  delete m;
}

// The item with the command id anywhere in the tree (MF_BYCOMMAND) or at the position of
// this menu (MF_BYPOSITION); null when there is none. Holding the table lock.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, int depth) {
  Menu* m = LiveMenu(menu);
  // Past depth 16 the search gives up, bounding the recursion for deep or cyclic pop-up chains.
  if (!m || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (MenuItem& it : m->items) {
    if (it.popup) {
      if (MenuItem* found = FindMenuItem(it.popup, item, flags, depth + 1)) return found;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      return &it;
    }
  }
  return nullptr;
}

// The menu argument is not used: every window with any menu gets its content version bumped.
void TouchMenuWindows(HMENU) {
  for (auto& [k, w] : G().windows)
    if (w->menu) ++w->contentVersion;
}


}  // namespace winuser_internal

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  // Only string names are looked up; integer resource ids give null.
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  return BuildMenuResource(name);
}

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (!G().liveMenus.count(menu)) return FALSE;
  DeleteMenuTree(menu);
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  Menu* m = LiveMenu(menu);
  if (!m) return FALSE;
  MenuItem item;
  // Only the checked, grayed, separator and pop-up bits are kept.
  item.flags = flags & (MF_CHECKED | MF_GRAYED | MF_SEPARATOR | MF_POPUP);
  if (flags & MF_POPUP) {
    HMENU popup = (HMENU)idOrPopup;
    // A pop-up belongs to one item only, and never to itself.
    if (popup == menu || !LiveMenu(popup)) return FALSE;
    item.popup = popup;
  } else {
    item.id = (UINT)idOrPopup;
  }
  // Separators keep empty text, and a null text becomes empty.
  if (!(flags & MF_SEPARATOR)) item.text = text ? text : "";
  m->items.push_back(std::move(item));
  TouchMenuWindows(menu);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (!it) return (DWORD)-1;
  const DWORD before = it->flags & MF_CHECKED;
  // Only the MF_CHECKED bit of flags is applied; the old checked bit is returned, or -1 when the
  // item is not found.
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  TouchMenuWindows(menu);
  return before;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (!it) return (UINT)-1;
  if (it->popup) {
    Menu* sub = LiveMenu(it->popup);
    // For a pop-up the submenu's item count goes into bits 8 and up beside the item's low byte,
    // e.g. 3 items with MF_POPUP (0x10) give 0x310.
    return (it->flags & ~0xFFu) | (sub ? (UINT)sub->items.size() << 8 : 0) | (it->flags & 0xFFu);
  }
  return it->flags;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  Menu* m = LiveMenu(menu);
  return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  Menu* m = LiveMenu(menu);
  // Pop-up items and out-of-range positions give -1.
  if (!m || pos < 0 || pos >= (int)m->items.size() || m->items[pos].popup) return (UINT)-1;
  return m->items[pos].id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  Menu* m = LiveMenu(menu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return nullptr;
  return m->items[pos].popup;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR out, int size, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (!it) return 0;
  // Without a buffer only the length is returned; otherwise the text is cut to size-1 bytes and
  // zero-ended, e.g. "Open" with size 3 copies "Op" and returns 2.
  if (!out || size <= 0) return (int)it->text.size();
  const int n = std::min((int)it->text.size(), size - 1);
  std::memcpy(out, it->text.data(), (size_t)n);
  out[n] = 0;
  return n;
}

void RegisterMenuResource(const char* name, HMENU (*build)()) {
  if (!name) return;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Registering a name again replaces its builder; registering with a null builder removes the
  // builder while the name stays present.
  G().menus.insert(name);
  if (build)
    G().menuBuilders[name] = build;
  else
    G().menuBuilders.erase(name);
}

HMENU GetMenu(HWND hWnd) {
  auto w = Find(hWnd);
  if (!w) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return w->menu;
}

BOOL SetMenu(HWND hWnd, HMENU menu) {
  auto w = Find(hWnd);
  // Only top-level windows take a menu; a null menu detaches the current one.
  if (!w || !IsTopLevel(*w)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (menu && !G().liveMenus.count(menu)) return FALSE;
  if (w->menu == menu) return TRUE;
  // The client area keeps its size; the outer window grows or shrinks by the bar.
  const int before = MenuHeight(*w);
  w->menu = menu;
  // The bottom moves by the change in menu height, so attaching a bar of height h grows the outer
  // rectangle by h and detaching it shrinks it by h.
  w->rect.bottom += MenuHeight(*w) - before;
  ++w->contentVersion;
  return TRUE;
}

// Does no drawing; only reports whether the handle is a window.
BOOL DrawMenuBar(HWND hWnd) { return IsWindow(hWnd); }
