/*
 * Emulates the Win32 window, menu and message-queue API on SDL. Windows, classes and menus live in
 * one process-wide table guarded by a recursive mutex, and any thread may change it. Each thread
 * gets a queue the first time it uses the layer. Posted messages, cross-thread sends and quit
 * requests pass through that queue, and PeekMessageA also produces WM_PAINT for invalid windows.
 * Only the main thread touches SDL: SdlPump syncs SDL windows to the records, converts SDL events
 * into posted messages, then syncs again, so SDL windows are created, changed and destroyed
 * lazily.
 */
#include "platform/winuser.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/sdl_video.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/ui_overlay.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Private message that asks a window's own thread to restore and raise it.
constexpr UINT kActivateRequest = 0x03F0;

// system marks the built-in classes, which UnregisterClassA refuses to remove.
struct WndClass {
  std::string name;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HBRUSH brush = nullptr;
  std::string menuName;
  bool system = false;
};

// Fields before sdl hold program-visible state, written by any thread under G().m. The shown*
// fields record what was last pushed to SDL; SyncWindows acts only where the two differ.
struct Window {
  HWND handle = nullptr;
  // The owner thread. Its queue receives the window's posted and sent messages, and only it runs
  // UpdateWindow's paint and DestroyWindow's full path.
  DWORD thread = 0;
  std::string className;
  std::string caption;  // Shift-JIS
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR style = 0;
  LONG_PTR exStyle = 0;
  HWND parent = nullptr;
  HMENU menu = nullptr;
  HICON icon = nullptr;
  RECT rect{};  // outer rectangle in screen coordinates
  // Set by CW_USEDEFAULT. While set, SDL chooses the position and SyncWindows never moves the
  // window; a moving SetWindowPos clears it.
  bool defaultPos = false;
  bool visible = false;
  bool minimized = false;
  // A pending WM_PAINT: PeekMessageA yields one per invalidation while the window is visible.
  bool invalid = false;
  // Set once the owner thread starts DestroyWindow. It blocks re-entrant destroys and hides the
  // window from the z-order lists and SyncWindows.
  bool destroying = false;
  // Marks windows the main thread created; GetProcessMainWindow picks among these.
  bool mainThreadWindow = false;
  bool systemClass = false;
  // list box
  std::vector<std::string> items;
  int cursel = -1;
  // Bumped on every change to content the layer draws itself (list items, selection, menu bar);
  // SyncWindows redraws when it differs from shownContent.
  unsigned contentVersion = 0;
  // SDL side, touched only by the main thread
  SDL_Window* sdl = nullptr;
  uint32_t sdlId = 0;
  std::string shownTitle;
  std::string shownCaption;  // the Shift-JIS text shownTitle was made from
  RECT shownRect{};
  bool shownVisible = false;
  bool shownMinimized = false;
  // Each SetForegroundWindow bumps this. SyncWindows raises once per mismatch, so several requests
  // between pumps cause a single Raise.
  unsigned raiseRequests = 0;
  unsigned shownRaises = 0;
  // Starting at ~0u differs from contentVersion 0, so the first sync always draws.
  unsigned shownContent = ~0u;
  // Set when GetSdlWindow hands the SDL window out; from then on SyncWindows stops drawing blank
  // or list-box content into it.
  bool claimed = false;  // the screen draws the content
};

struct SentMessage;

// m guards every other field. wake only ever counts up: waiters read it before peeking and sleep
// until it changes, so a post landing between their peek and their wait is not lost.
struct ThreadQueue {
  DWORD id = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // Kept apart from posted, so WM_QUIT is reported only after every posted message that matches.
  bool quit = false;
  int quitCode = 0;
  // False once the thread has ended; posting or sending to it then fails.
  bool alive = true;
  unsigned wake = 0;
};

// Shared by sender and receiver. The receiver sets result and done under replyTo's mutex, then
// wakes that queue.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> replyTo;
};

struct MenuItem {
  std::string text;  // Shift-JIS
  UINT id = 0;
  UINT flags = 0;        // MF_* (checked, grayed, separator, pop-up)
  // DeleteMenuTree deletes the pop-up together with its parent menu.
  HMENU popup = nullptr;  // owned by the item
};

struct Menu {
  std::vector<MenuItem> items;
};

// Leaked on purpose: threads may still use the layer while statics are destroyed at exit.
struct Globals {
  // Recursive because code that holds it calls code that takes it again. For example,
  // CreateWindowExA holds it while BuildMenuResource locks it and may call CreateMenu.
  std::recursive_mutex m;
  // Keyed by handle value. Handles only grow, so map order is creation order, and reverse
  // iteration gives the newest-first order that EnumWindows and TopLevelOrder use as z-order.
  std::map<uintptr_t, std::shared_ptr<Window>> windows;
  // Keeps forgotten records alive until the main thread's SyncWindows destroys their SDL windows,
  // since no other thread touches SDL.
  std::vector<std::shared_ptr<Window>> graveyard;  // SDL windows left to destroy
  std::map<std::string, WndClass> classes;
  // Names of resources reported present. FindResourceA, LoadIconA and LoadMenuA consult these
  // sets, and test hooks edit them.
  std::set<std::string> menus{"IDR_MENU"};
  std::set<std::string> icons{"MAIN"};
  // Every HMENU from CreateMenu that has not been deleted. Menu functions check this set before
  // casting a handle back to Menu*.
  std::set<HMENU> liveMenus;
  std::map<std::string, HMENU (*)()> menuBuilders;
  // Handles start here and step by 4, so no handle is ever reused.
  uintptr_t nextHandle = 0x10000;
  HWND focus = nullptr;
  HWND foreground = nullptr;
  bool appActive = false;
  // The window SDL last reported focused. SdlPump compares it before and after polling to detect
  // the application gaining or losing activation.
  HWND sdlFocus = nullptr;
  // Win32-style display counter: the cursor shows while it is >= 0.
  int cursorCount = 0;
  bool cursorShown = true;
  int screenW = 0, screenH = 0;  // set by SetScreenMetrics
  // Read from SDL lazily, and only on the main thread; GetSystemMetrics uses it when
  // SetScreenMetrics has set nothing.
  int desktopW = 0, desktopH = 0;
  POINT cursor{0, 0};
  bool imeEnabled = true;

  // qm guards only the queue table. boxMutex is separate, so a message-box handler is fetched
  // without the table lock and called with no lock held.
  std::mutex qm;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;

  std::mutex boxMutex;
  testing_hooks::MessageBoxHandler boxHandler;
};

Globals& G() {
  static Globals* g = new Globals;
  return *g;
}

LRESULT ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs once, from RegisterClassExA and CreateWindowExA, so the built-in names exist before any
// user class can claim them. LISTBOX gets ListBoxProc; the others get DefWindowProcA.
void RegisterSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const char* const names[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX",
                                        "MDICLIENT", "SCROLLBAR", "STATIC"};
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (const char* n : names) {
      WndClass c;
      c.name = n;
      c.proc = std::strcmp(n, "LISTBOX") == 0 ? ListBoxProc : DefWindowProcA;
      c.system = true;
      G().classes[n] = c;
    }
  });
}

DWORD MainThreadId() {
  // The main thread is identified by the process id. On Linux this equals the kernel thread id of
  // the process's first thread.
  static const DWORD id = (DWORD)getpid();
  return id;
}

void ThreadEnded(const std::shared_ptr<ThreadQueue>& q);

// Its thread_local destructor runs at thread exit and hands the queue to ThreadEnded, which fails
// pending sends and drops the thread's windows.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  ~QueueHolder() {
    if (q) ThreadEnded(q);
  }
};
thread_local QueueHolder t_queue;

// The queue is created and registered on first use by the calling thread. A thread that never
// calls into the layer has none, so QueueOf returns null for it and posts to it fail.
std::shared_ptr<ThreadQueue> MyQueue() {
  if (!t_queue.q) {
    auto q = std::make_shared<ThreadQueue>();
    q->id = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(G().qm);
    G().queues[q->id] = q;
    t_queue.q = q;
  }
  return t_queue.q;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread) {
  // Only the calling thread can create its own queue; other threads' queues are just looked up.
  if (thread == GetCurrentThreadId()) return MyQueue();
  std::lock_guard<std::mutex> lock(G().qm);
  auto it = G().queues.find(thread);
  return it == G().queues.end() ? nullptr : it->second;
}

// The caller must hold q.m. Waiters test the counter bump, not the notification.
void Wake(ThreadQueue& q) {
  ++q.wake;
  q.cv.notify_all();
}

void WakeThread(DWORD thread) {
  auto q = QueueOf(thread);
  if (!q) return;
  std::lock_guard<std::mutex> lock(q->m);
  Wake(*q);
}

std::shared_ptr<Window> Find(HWND h) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  auto it = G().windows.find((uintptr_t)h);
  return it == G().windows.end() ? nullptr : it->second;
}

bool IsTopLevel(const Window& w) { return (w.style & WS_CHILD) == 0; }

int MenuHeight(const Window& w) { return w.menu && IsTopLevel(w) ? kMenuBarHeight : 0; }

// Taken under the sender's queue lock, the lock under which SendMessageA checks done and waits, so
// the reply cannot slip between its check and its sleep.
void Complete(const std::shared_ptr<SentMessage>& s, LRESULT result) {
  std::lock_guard<std::mutex> lock(s->replyTo->m);
  s->result = result;
  s->done = true;
  Wake(*s->replyTo);
}

void DeleteMenuTree(HMENU menu);

// Removes a window from the table without calling its procedure; its SDL window goes when
// the main thread next pumps.
void Forget(const std::shared_ptr<Window>& w) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // erase returns 0 when the window is already gone, so a second Forget, such as ThreadEnded after
  // DestroyWindow, does nothing.
  if (G().windows.erase((uintptr_t)w->handle) == 0) return;
  if (G().focus == w->handle) G().focus = nullptr;
  if (G().foreground == w->handle) G().foreground = nullptr;
  if (G().sdlFocus == w->handle) G().sdlFocus = nullptr;
  // A window's menu goes with it, as on the system.
  if (w->menu) DeleteMenuTree(w->menu);
  w->menu = nullptr;
  // Only windows that already have an SDL window need the main thread's cleanup.
  if (w->sdl) G().graveyard.push_back(w);
}

// The order matters. Marking the queue dead and taking pending sends under one lock stops new
// sends from queueing. Answering them with 0 wakes their senders. The queue is unregistered only
// if it is still this one. The windows are then forgotten without calling procedures, since their
// thread is gone.
void ThreadEnded(const std::shared_ptr<ThreadQueue>& q) {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> lock(q->m);
    q->alive = false;
    pending.swap(q->sent);
  }
  for (auto& s : pending) Complete(s, 0);
  {
    std::lock_guard<std::mutex> lock(G().qm);
    auto it = G().queues.find(q->id);
    if (it != G().queues.end() && it->second == q) G().queues.erase(it);
  }
  // A thread's windows end with it, as the system does.
  std::vector<std::shared_ptr<Window>> mine;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, w] : G().windows)
      if (w->thread == q->id) mine.push_back(w);
  }
  for (auto& w : mine) Forget(w);
}

// The procedure is read under the lock but called without it, so a procedure may block, for
// example in SendMessageA, without holding the table. A null procedure falls back to
// DefWindowProcA.
LRESULT CallProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(h);
  if (!w) return 0;
  WNDPROC proc;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    proc = w->proc;
  }
  return proc ? proc(h, msg, wParam, lParam) : DefWindowProcA(h, msg, wParam, lParam);
}

// Answers the messages other threads sent to this one.
void ServeSent(ThreadQueue& q) {
  // Pops one message at a time and releases the lock before calling the procedure, because the
  // procedure may send or post to this same queue.
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> lock(q.m);
      if (q.sent.empty()) return;
      s = q.sent.front();
      q.sent.pop_front();
    }
    Complete(s, CallProc(s->hwnd, s->msg, s->wParam, s->lParam));
  }
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (filter && m.hwnd != filter) return false;
  // A 0..0 range means no message filter, as in Win32.
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

void PostToOwner(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam);
void SdlPump();

}  // namespace

// ---------------------------------------------------------------- classes and resources

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  RegisterSystemClasses();
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A duplicate name fails, including the built-in class names.
  if (G().classes.count(wc->lpszClassName)) return 0;
  WndClass c;
  c.name = wc->lpszClassName;
  c.proc = wc->lpfnWndProc;
  c.icon = wc->hIcon;
  c.brush = wc->hbrBackground;
  // Integer menu ids are dropped; only named menus can be built when a window is created.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c.menuName = wc->lpszMenuName;
  G().classes[c.name] = c;
  // The atom is only a nonzero success value here: lookups in this file go by class name.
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
  // Returns fixed dummy handles: callers here only need to know whether the named resource is
  // present.
  if (type == RT_MENU && G().menus.count(name)) return (HRSRC)(uintptr_t)0x4000;
  if ((type == RT_ICON || type == MAKEINTRESOURCEA(14)) && G().icons.count(name))
    return (HRSRC)(uintptr_t)0x3000;
  return nullptr;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
  if (!name) return nullptr;
  // Integer ids are returned unchanged as their own handles.
  if (IS_INTRESOURCE(name)) return (HICON)(uintptr_t)name;  // stock icons
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().icons.count(name) ? (HICON)(uintptr_t)0x3001 : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  return name && IS_INTRESOURCE(name) ? (HCURSOR)(uintptr_t)name : nullptr;
}

HMENU CreateMenu() {
  // The handle is the Menu pointer itself, made valid by entering it in liveMenus.
  HMENU m = (HMENU) new Menu;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  G().liveMenus.insert(m);
  return m;
}

HMENU CreatePopupMenu() { return CreateMenu(); }

namespace {

// The menu of a registered resource, or an empty one for a name only listed as present.
HMENU BuildMenuResource(const std::string& name) {
  HMENU (*build)() = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    if (!G().menus.count(name)) return nullptr;
    auto it = G().menuBuilders.find(name);
    if (it != G().menuBuilders.end()) build = it->second;
  }
  // The builder runs after this function's own lock block is released, and it builds a fresh menu
  // on each call.
  return build ? build() : CreateMenu();
}

// The caller holds G().m. Stale or foreign handles give null instead of a bad cast.
Menu* LiveMenu(HMENU menu) { return G().liveMenus.count(menu) ? (Menu*)menu : nullptr; }

// Deletes a menu and the pop-ups its items own (holding the table lock).
void DeleteMenuTree(HMENU menu) {
  // Erasing first means a pop-up reached twice is deleted only once.
  if (!G().liveMenus.erase(menu)) return;
  // Windows using the menu are detached, so GetMenu cannot return a freed handle.
  for (auto& [k, w] : G().windows)
    if (w->menu == menu) w->menu = nullptr;
  Menu* m = (Menu*)menu;
  for (MenuItem& item : m->items)
    if (item.popup) DeleteMenuTree(item.popup);
  delete m;
}

// The item with the command id anywhere in the tree (MF_BYCOMMAND) or at the position of
// this menu (MF_BYPOSITION); null when there is none. Holding the table lock.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, int depth = 0) {
  Menu* m = LiveMenu(menu);
  // The depth cap of 16 bounds the search through nested pop-ups, including chains that lead back
  // to an earlier menu.
  if (!m || depth > 16) return nullptr;
  // By position, only this menu's own items are counted, not its sub-menus'.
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

// The argument is ignored: every window with any menu is bumped, so all menu bars redraw on the
// next sync.
void TouchMenuWindows(HMENU) {
  for (auto& [k, w] : G().windows)
    if (w->menu) ++w->contentVersion;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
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
  // Separators keep empty text; a null text becomes empty.
  if (!(flags & MF_SEPARATOR)) item.text = text ? text : "";
  m->items.push_back(std::move(item));
  TouchMenuWindows(menu);
  return TRUE;
}

// Only the MF_CHECKED bit of flags is applied, and MF_BYPOSITION selects the lookup. Returns the
// previous checked bit, or (DWORD)-1 when the item is not found.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  MenuItem* it = FindMenuItem(menu, item, flags);
  if (!it) return (DWORD)-1;
  const DWORD before = it->flags & MF_CHECKED;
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
    // For a pop-up, the sub-menu's item count is placed from bit 8 up: 3 items with flags 0x10
    // give 0x310.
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
  // Pop-up items and out-of-range positions give (UINT)-1.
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
  // With no buffer, returns the full length. Otherwise copies up to size-1 bytes and a terminator:
  // "Exit" with size 3 gives "Ex" and returns 2.
  if (!out || size <= 0) return (int)it->text.size();
  const int n = std::min((int)it->text.size(), size - 1);
  std::memcpy(out, it->text.data(), (size_t)n);
  out[n] = 0;
  return n;
}

void RegisterMenuResource(const char* name, HMENU (*build)()) {
  if (!name) return;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A null builder removes any earlier one, so LoadMenuA then yields an empty menu.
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
  // Child windows cannot have menus.
  if (!w || !IsTopLevel(*w)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (menu && !G().liveMenus.count(menu)) return FALSE;
  if (w->menu == menu) return TRUE;
  // The client area keeps its size; the outer window grows or shrinks by the bar.
  const int before = MenuHeight(*w);
  w->menu = menu;
  w->rect.bottom += MenuHeight(*w) - before;
  ++w->contentVersion;
  return TRUE;
}

// Returns only whether the window exists; SetMenu's contentVersion bump already makes SyncWindows
// redraw the bar.
BOOL DrawMenuBar(HWND hWnd) { return IsWindow(hWnd); }

// ---------------------------------------------------------------- windows

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                     LPVOID) {
  RegisterSystemClasses();
  if (!className) return nullptr;
  auto w = std::make_shared<Window>();
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    auto it = G().classes.find(className);
    if (it == G().classes.end()) return nullptr;
    // A parent handle must name a live window.
    if (parent && !G().windows.count((uintptr_t)parent)) return nullptr;
    const WndClass& c = it->second;
    w->handle = (HWND)G().nextHandle;
    G().nextHandle += 4;
    w->thread = GetCurrentThreadId();
    w->mainThreadWindow = w->thread == MainThreadId();
    w->className = className;
    w->systemClass = c.system;
    w->caption = windowName ? windowName : "";
    w->proc = c.proc;
    w->icon = c.icon;
    // Passing through DWORD keeps a set high style bit from sign-extending into LONG_PTR.
    w->style = (LONG_PTR)(DWORD)style;
    w->exStyle = exStyle;
    w->parent = parent;
    w->visible = (style & WS_VISIBLE) != 0;
    // New windows start invalid, so the first peek after they become visible yields WM_PAINT.
    w->invalid = true;
    // An explicit live menu wins over the class menu. Child windows get neither, since they cannot
    // have menus.
    if (!(style & WS_CHILD)) {
      if (menu && G().liveMenus.count(menu)) {
        w->menu = menu;
      } else if (!c.menuName.empty() && G().menus.count(c.menuName)) {
        w->menu = BuildMenuResource(c.menuName);
      }
    }
    // A default width replaces both dimensions with 640x480, whatever height was passed.
    if (width == CW_USEDEFAULT) width = 640, height = 480;
    if (x == CW_USEDEFAULT) {
      w->defaultPos = true;
      x = 0;
      y = 0;
    }
    // Negative sizes clamp to 0.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    G().windows[(uintptr_t)w->handle] = w;
  }
  // Gives the creating thread a queue, so posts to the new window have somewhere to go.
  MyQueue();
  // No WM_NCCREATE is sent. A -1 from WM_CREATE destroys the window, which also sends WM_DESTROY,
  // and returns null.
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
    // A second destroy while the first is still running fails.
    if (w->destroying) return FALSE;
    // From a foreign thread, destruction is refused while the owner lives. If the owner has ended
    // or has no queue, the record is forgotten without calling any procedure.
    if (w->thread != GetCurrentThreadId()) {
      auto q = QueueOf(w->thread);
      if (q) {
        std::lock_guard<std::mutex> ql(q->m);
        if (q->alive) return FALSE;
      }
      Forget(w);
      return TRUE;
    }
    // Marked before the children and procedures run, so re-entry from WM_DESTROY fails.
    w->destroying = true;
    w->visible = false;
  }
  // Children first, as the system does.
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, c] : G().windows)
      if (c->parent == hWnd) children.push_back(c->handle);
  }
  // Recursion destroys whole subtrees depth-first before the parent gets WM_DESTROY.
  for (HWND c : children) DestroyWindow(c);
  CallProc(hWnd, WM_DESTROY, 0, 0);
  CallProc(hWnd, WM_NCDESTROY, 0, 0);
  // Forget also deletes the window's menu and queues its SDL window for the main thread.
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

namespace {

LPARAM ClientSizeParam(const Window& w) {
  // The width is the outer width and the height excludes the menu bar, each cut to 16 bits.
  return MAKELPARAM((WORD)(w.rect.right - w.rect.left),
                    (WORD)(w.rect.bottom - w.rect.top - MenuHeight(w)));
}

// WM_SIZE goes straight to the procedure in the owner thread, through the queue elsewhere.
void NotifySize(const std::shared_ptr<Window>& w, WPARAM kind) {
  LPARAM size;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    size = kind == SIZE_MINIMIZED ? 0 : ClientSizeParam(*w);
  }
  if (w->thread == GetCurrentThreadId())
    CallProc(w->handle, WM_SIZE, kind, size);
  else
    PostToOwner(w, WM_SIZE, kind, size);
}

void PostToOwner(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting lets the owner thread run the procedure; a window that is gone makes the post fail
  // quietly.
  PostMessageA(w->handle, msg, wParam, lParam);
}

}  // namespace

// Returns the previous visibility. The minimize variants leave the window visible, and WM_SIZE is
// sent only when the minimized state actually changes.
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
    // Becoming visible invalidates the window, so a WM_PAINT follows.
    if (w->visible && !was) w->invalid = true;
  }
  if (sizeMsg >= 0) NotifySize(w, (WPARAM)sizeMsg);
  // Wakes the owner, whose wait then returns and delivers the paint. The main thread applies the
  // change to SDL at its next pump.
  WakeThread(w->thread);
  return was ? TRUE : FALSE;
}

// The z-order argument is ignored and no WM_SIZE or WM_MOVE is sent; SyncWindows picks up the new
// rect.
BOOL SetWindowPos(HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  RECT& r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Moves the whole rect, keeping its size.
    OffsetRect(&r, x - r.left, y - r.top);
    w->defaultPos = false;
  }
  if (!(flags & SWP_NOSIZE)) {
    // The size counts from the left/top just set, so a move and a resize in one call combine.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  if (flags & SWP_SHOWWINDOW) w->visible = true;
  if (flags & SWP_HIDEWINDOW) w->visible = false;
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL) {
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
  // The client origin sits below the menu bar: for a window at (100,50) with a menu, client (0,0)
  // maps to (100, 50 + kMenuBarHeight).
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
      const int before = MenuHeight(*w);
      // Setting or clearing WS_CHILD changes MenuHeight, and the rect is adjusted so the client
      // height stays the same.
      w->style = value;
      w->rect.bottom += MenuHeight(*w) - before;
      // WS_VISIBLE in the new style shows the window, but its absence does not hide it.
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
    // Live visibility and minimized state are merged in as WS_VISIBLE and WS_MINIMIZE.
    case GWL_STYLE: return w->style | (w->visible ? WS_VISIBLE : 0) | (w->minimized ? WS_MINIMIZE : 0);
    case GWL_EXSTYLE: return w->exStyle;
    default: return 0;
  }
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR text) {
  auto w = Find(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  w->caption = text ? text : "";
  return TRUE;
}

static int CopyOut(const std::string& s, LPSTR out, int size) {
  // A null buffer or size <= 0 copies nothing and returns 0. Otherwise the text is truncated and
  // terminated: "Title" with size 4 gives "Tit" and returns 3.
  if (!out || size <= 0) return 0;
  int n = std::min<int>((int)s.size(), size - 1);
  std::memcpy(out, s.data(), (size_t)n);
  out[n] = 0;
  return n;
}

int GetWindowTextA(HWND hWnd, LPSTR out, int size) {
  auto w = Find(hWnd);
  // An unknown window still writes an empty string when a buffer is given.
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

// No focus messages are sent. A dead handle returns null and leaves focus as it was; null clears
// focus.
HWND SetFocus(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  HWND old = G().focus;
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
    // Raising is left to the main thread, which is woken so SyncWindows acts promptly.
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
    // Only the owner thread paints synchronously; on other threads the WM_PAINT comes later
    // through the owner's queue.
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
    // The rect argument is ignored: the whole window becomes invalid.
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
  // Every window belongs to this process.
  if (processId) *processId = GetCurrentProcessId();
  return w->thread;
}

// Takes a newest-first snapshot of top-level windows and skips any destroyed during the callback.
// Returns FALSE as soon as the callback stops the walk.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> top;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto it = G().windows.rbegin(); it != G().windows.rend(); ++it)
      if (IsTopLevel(*it->second)) top.push_back(it->second->handle);
  }
  for (HWND h : top)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

int GetSystemMetrics(int index) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
    // A size set through SetScreenMetrics wins. Otherwise the desktop size is read once on the
    // main thread, and until then 1024x768 is reported.
    if (G().screenW > 0) return index == SM_CXSCREEN ? G().screenW : G().screenH;
    if (G().desktopW == 0 && IsLayerMainThread())
      sdl_video::DesktopSize(&G().desktopW, &G().desktopH);
    if (G().desktopW == 0) return index == SM_CXSCREEN ? 1024 : 768;
    return index == SM_CXSCREEN ? G().desktopW : G().desktopH;
  }
  if (index == SM_CYMENU) return kMenuBarHeight;
  // 0 because the frame and caption belong to the window manager.
  if (index == SM_CYCAPTION) return 0;
  return 0;
}

void SetScreenMetrics(int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // A non-positive dimension clears the override, and the desktop size applies again.
  G().screenW = width > 0 && height > 0 ? width : 0;
  G().screenH = width > 0 && height > 0 ? height : 0;
}

// ---------------------------------------------------------------- procedures

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before matching, as Win32 does.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: return SendMessageA(hWnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT))
        return SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_PAINT:
      // Validating keeps an unhandled WM_PAINT from being produced again on every peek.
      ValidateRect(hWnd, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, so nothing further is drawn.
      return 1;
    case WM_NCCREATE:
      return TRUE;
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hWnd, msg, wParam, lParam) : DefWindowProcA(hWnd, msg, wParam, lParam);
}

namespace {

LRESULT ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hWnd);
  if (!w) return LB_ERR;
  // A unique_lock so the default branch can release it before calling DefWindowProcA. Each change
  // bumps contentVersion so SyncWindows redraws the box.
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
      // An out-of-range index, including -1, appends at the end.
      if (at < 0 || at > (int)items.size()) at = (int)items.size();
      items.insert(items.begin() + at, (const char*)lParam);
      ++w->contentVersion;
      return at;
    }
    case LB_DELETESTRING:
      if (wParam >= items.size()) return LB_ERR;
      items.erase(items.begin() + (ptrdiff_t)wParam);
      // The selection is cleared only when it falls past the new end.
      if (w->cursel >= (int)items.size()) w->cursel = -1;
      ++w->contentVersion;
      return (LRESULT)items.size();
    case LB_RESETCONTENT:
      items.clear();
      w->cursel = -1;
      ++w->contentVersion;
      return 0;
    case LB_GETCOUNT:
      return (LRESULT)items.size();
    case LB_SETCURSEL:
      ++w->contentVersion;
      // -1 clears the selection and returns 0; any other out-of-range index also clears it but
      // returns LB_ERR.
      if ((int)wParam == -1 || wParam >= items.size()) {
        w->cursel = -1;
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
      // Copies the terminating NUL as well, so size + 1 bytes are written.
      std::memcpy((char*)lParam, items[wParam].c_str(), items[wParam].size() + 1);
      return (LRESULT)items[wParam].size();
    default:
      lock.unlock();
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

// ---------------------------------------------------------------- message queues

bool IsLayerMainThread() { return GetCurrentThreadId() == MainThreadId(); }

// Checks in order: the main thread pumps SDL, pending sends are served, then the first matching
// posted message, then WM_QUIT, then a synthesized WM_PAINT. So quit follows all posted messages,
// and paints come last.
BOOL PeekMessageA(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  auto q = MyQueue();
  if (IsLayerMainThread()) SdlPump();
  ServeSent(*q);
  {
    std::lock_guard<std::mutex> lock(q->m);
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!Matches(*it, hWnd, filterMin, filterMax)) continue;
      if (msg) *msg = *it;
      // Returning right after the erase means the invalidated iterator is never used.
      if (removeMsg & PM_REMOVE) q->posted.erase(it);
      return TRUE;
    }
    // Quit is reported only with no window filter and a range that includes WM_QUIT.
    if (q->quit && !hWnd && ((filterMin == 0 && filterMax == 0) ||
                             (WM_QUIT >= filterMin && WM_QUIT <= filterMax))) {
      if (msg) *msg = MSG{nullptr, WM_QUIT, (WPARAM)q->quitCode, 0, timeGetTime(), {}};
      if (removeMsg & PM_REMOVE) q->quit = false;
      return TRUE;
    }
  }
  // A window that needs painting gets one WM_PAINT per invalidation.
  if ((filterMin == 0 && filterMax == 0) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax)) {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    for (auto& [k, w] : G().windows) {
      // Only this thread's windows that are visible and invalid qualify.
      if (w->thread != q->id || !w->invalid || !w->visible) continue;
      if (hWnd && w->handle != hWnd) continue;
      if (msg) *msg = MSG{w->handle, WM_PAINT, 0, 0, timeGetTime(), {}};
      if (removeMsg & PM_REMOVE) w->invalid = false;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  // A null MSG or a dead filter window gives -1, and WM_QUIT gives FALSE.
  if (!msg) return -1;
  if (hWnd && !IsWindow(hWnd)) return -1;
  auto q = MyQueue();
  for (;;) {
    unsigned seen;
    {
      std::lock_guard<std::mutex> lock(q->m);
      // The counter is read before peeking. A post landing after the peek changes it, so the wait
      // below returns at once.
      seen = q->wake;
    }
    if (PeekMessageA(msg, hWnd, filterMin, filterMax, PM_REMOVE))
      return msg->message == WM_QUIT ? FALSE : TRUE;
    std::unique_lock<std::mutex> lock(q->m);
    if (IsLayerMainThread()) {
      // The main thread also has SDL's queue to watch.
      q->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return q->wake != seen; });
    } else {
      q->cv.wait(lock, [&] { return q->wake != seen; });
    }
  }
}

BOOL WaitMessage() {
  MSG m;
  auto q = MyQueue();
  for (;;) {
    unsigned seen;
    {
      std::lock_guard<std::mutex> lock(q->m);
      seen = q->wake;
    }
    // Returns as soon as any message, quit or paint could be retrieved, without removing it.
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    std::unique_lock<std::mutex> lock(q->m);
    if (IsLayerMainThread())
      q->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return q->wake != seen; });
    else
      q->cv.wait(lock, [&] { return q->wake != seen; });
  }
}

BOOL TranslateMessage(const MSG* msg) {
  // Generates no WM_CHAR; it only reports whether the message is a key press.
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  auto w = Find(msg->hwnd);
  // Messages for destroyed windows or windows of other threads are dropped and return 0.
  if (!w || w->thread != GetCurrentThreadId()) return 0;
  // The private activation request is handled here and never reaches the window procedure.
  if (msg->message == kActivateRequest) {
    ShowWindow(msg->hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(msg->hwnd);
    return 0;
  }
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD thread;
  // A null window posts to the calling thread's own queue.
  if (!hWnd) {
    thread = GetCurrentThreadId();
  } else {
    auto w = Find(hWnd);
    if (!w) return FALSE;
    thread = w->thread;
  }
  auto q = QueueOf(thread);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lock(q->m);
  // A queue whose thread has ended refuses new messages.
  if (!q->alive) return FALSE;
  q->posted.push_back(MSG{hWnd, msg, wParam, lParam, timeGetTime(), {}});
  Wake(*q);
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOf(threadId);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lock(q->m);
  if (!q->alive) return FALSE;
  q->posted.push_back(MSG{nullptr, msg, wParam, lParam, timeGetTime(), {}});
  Wake(*q);
  return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = Find(hWnd);
  if (!w) return 0;
  // On the owner thread the procedure runs directly. Otherwise the message is queued to the owner,
  // and this thread waits for Complete, which ThreadEnded also calls with 0 if the owner exits.
  if (w->thread == GetCurrentThreadId()) return CallProc(hWnd, msg, wParam, lParam);
  auto target = QueueOf(w->thread);
  if (!target) return 0;
  auto me = MyQueue();
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hWnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->replyTo = me;
  {
    std::lock_guard<std::mutex> lock(target->m);
    if (!target->alive) return 0;
    target->sent.push_back(s);
    Wake(*target);
  }
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(me->m);
      // done is read under this queue's lock, the same lock Complete takes, so no reply is missed.
      if (s->done) return s->result;
      // Sleeps only when there is nothing to serve; otherwise it falls through to ServeSent at
      // once.
      if (me->sent.empty()) {
        unsigned seen = me->wake;
        if (IsLayerMainThread())
          me->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return me->wake != seen; });
        else
          me->cv.wait(lock, [&] { return me->wake != seen; });
        if (s->done) return s->result;
      }
    }
    // Serve whoever is sending to us meanwhile, or two threads sending to each other
    // would wait forever; the main thread also keeps SDL's windows alive.
    ServeSent(*me);
    if (IsLayerMainThread()) SdlPump();
  }
}

// Sets a flag instead of posting, so the quit is reported after the posted messages; a second call
// overwrites the exit code.
void PostQuitMessage(int exitCode) {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->m);
  q->quit = true;
  q->quitCode = exitCode;
  Wake(*q);
}

// ---------------------------------------------------------------- cursor, boxes, IME

int ShowCursor(BOOL show) {
  int n;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // Counts as in Win32; the main thread applies the visibility at its next SyncWindows.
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
  // Only records the position; the next mouse event from SDL overwrites it.
  G().cursor = POINT{x, y};
  return TRUE;
}

// A test handler answers first. Otherwise an SDL box is shown, but only from the main thread. When
// that is not possible, the text goes to stderr and the default button is returned.
int MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string t = text ? text : "";
  const std::string c = caption ? caption : "Error";
  testing_hooks::MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(G().boxMutex);
    handler = G().boxHandler;
  }
  if (handler) return handler(hWnd, t, c, type);
  const std::string tu = SjisToUtf8(t), cu = SjisToUtf8(c);
  int r = IsLayerMainThread() ? sdl_video::ShowMessageBox(cu, tu, type) : -1;
  if (r < 0) {
    std::fprintf(stderr, "[%s] %s\n", cu.c_str(), tu.c_str());
    switch (type & 0xF) {
      case MB_YESNO:
      // MB_DEFBUTTON2 picks the second button: MB_YESNO with it returns IDNO, and without it
      // IDYES.
      case MB_YESNOCANCEL: r = (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
      case MB_OKCANCEL: r = (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK; break;
      case MB_RETRYCANCEL: r = (type & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY; break;
      // Abort/retry/ignore always falls back to IDABORT.
      case MB_ABORTRETRYIGNORE: r = IDABORT; break;
      default: r = IDOK; break;
    }
  }
  return r;
}

// Only records the flag and returns the previous one.
BOOL WINNLSEnableIME(HWND, BOOL enable) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  BOOL old = G().imeEnabled ? TRUE : FALSE;
  G().imeEnabled = enable != FALSE;
  return old;
}

// ---------------------------------------------------------------- activation

HWND GetProcessMainWindow() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Handle order is creation order, so the oldest qualifying window wins.
  for (auto& [k, w] : G().windows)
    if (w->mainThreadWindow && IsTopLevel(*w) && !w->systemClass && !w->destroying)
      return w->handle;
  return nullptr;
}

BOOL RequestWindowActivation(HWND hWnd) {
  // Posted so the owner thread restores and foregrounds the window itself in DispatchMessageA.
  return hWnd && PostMessageA(hWnd, kActivateRequest, 0, 0) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- the SDL side

namespace {

void SetAppActive(bool active) {
  std::vector<std::shared_ptr<Window>> top;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    // Acts only on a change, then posts WM_ACTIVATEAPP to every top-level window that is not being
    // destroyed.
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

// A press on a window's menu bar seen while the event queue is drained.
struct MenuPress {
  HWND hwnd = nullptr;
  int x = 0;
};
// Set by HandleEvent while PollEvents runs and consumed by SdlPump once polling returns, both on
// the main thread.
thread_local MenuPress t_menuPress;

// Runs on the main thread during PollEvents. It turns events into posted messages for the owner
// thread and never calls procedures directly.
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
        // shownMinimized is set as well, so SyncWindows does not minimize the window a second
        // time.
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
        // Resetting shownContent forces a redraw of the content the layer draws.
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
      // A key counts as a system key when Alt is held or when it is F10 or the Alt key itself.
      const bool sys = e.alt || e.vk == VK_F10 || e.vk == VK_MENU;
      UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      // Repeat count 1, scancode in bits 16-23, the Alt flag, previous state in bit 30 and
      // transition in bit 31. A key-up of scancode 0x1E without Alt gives 0xC01E0001.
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
      int cy;
      {
        std::lock_guard<std::recursive_mutex> lock(G().m);
        // SDL's y includes the menu bar, so the client y subtracts it; the screen cursor is the
        // rect origin plus the raw offsets.
        cy = e.y - MenuHeight(*w);
        G().cursor = POINT{w->rect.left + e.x, w->rect.top + e.y};
      }
      if (cy < 0) {  // on the menu bar: the menu runs once this batch of events is through
        if (e.kind == E::kMouseDown && e.button == 1) t_menuPress = {h, e.x};
        break;
      }
      UINT msg = WM_MOUSEMOVE;
      if (e.kind != E::kMouseMove) {
        const bool down = e.kind == E::kMouseDown;
        // Button 1 maps to left, 3 to right, and any other button to middle.
        msg = e.button == 1   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
              : e.button == 3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                              : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
      }
      PostMessageA(h, msg, e.buttons, MAKELPARAM((WORD)e.x, (WORD)cy));
      break;
    }
  }
}

std::string Utf8Title(const std::string& sjis) { return SjisToUtf8(sjis); }

// Brings SDL's windows in line with the records (main thread, holding the table lock).
void SyncWindows() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // The graveyard is emptied first, so forgotten windows vanish before anything is created.
  for (auto& dead : G().graveyard) {
    sdl_video::DestroySdlWindow(dead->sdl);
    dead->sdl = nullptr;
  }
  G().graveyard.clear();
  for (auto& [k, wp] : G().windows) {
    Window& w = *wp;
    // Only top-level windows get SDL windows; child windows are records only.
    if (!IsTopLevel(w) || w.destroying) continue;
    const int ow = w.rect.right - w.rect.left, oh = w.rect.bottom - w.rect.top;
    if (!w.sdl) {
      // Invisible windows get no SDL window until they are shown, and none are made without video.
      if (!w.visible || !sdl_video::VideoAvailable()) continue;
      w.shownTitle = Utf8Title(w.caption);
      w.shownCaption = w.caption;
      w.sdl = sdl_video::CreateSdlWindow(w.shownTitle, w.rect.left, w.rect.top, w.defaultPos, ow,
                                         oh, (w.style & WS_THICKFRAME) != 0, &w.sdlId);
      if (!w.sdl) continue;
      if (w.icon) sdl_video::SetProgramIcon(w.sdl);
      w.shownRect = w.rect;
      // Starting as not shown makes the visibility step below call Show in this same pass.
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
    // The layer draws content only into windows nobody has claimed.
    if (w.visible && !w.claimed && w.contentVersion != w.shownContent) {
      if (w.className == "LISTBOX")
        sdl_video::DrawListBox(w.sdl, MenuHeight(w), (int)w.items.size(), w.cursel);
      else
        sdl_video::DrawBlankWindow(w.sdl, MenuHeight(w));
      w.shownContent = w.contentVersion;
    }
  }
  // The cursor shows while the counter is >= 0.
  const bool show = G().cursorCount >= 0;
  if (show != G().cursorShown) {
    sdl_video::ShowSystemCursor(show);
    G().cursorShown = show;
  }
}

// Syncs before polling so newly shown windows exist to receive events, and again afterwards so
// state changed by the events reaches SDL.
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
    // The menu runs only after the whole batch of events is handled, never inside event handling.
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

}  // namespace

// ---------------------------------------------------------------- painting, window order

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
  auto w = Find(hWnd);
  if (!w || !ps) return nullptr;
  std::memset(ps, 0, sizeof(*ps));
  GetClientRect(hWnd, &ps->rcPaint);
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    w->invalid = false;
  }
  ps->hdc = GetDC(hWnd);
  return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hWnd, ps->hdc);
  return TRUE;
}

namespace {

// Newest-first, skipping windows being destroyed; this order serves as the z-order.
std::vector<HWND> TopLevelOrder() {
  std::vector<HWND> top;
  std::lock_guard<std::recursive_mutex> lock(G().m);
  for (auto it = G().windows.rbegin(); it != G().windows.rend(); ++it)
    if (IsTopLevel(*it->second) && !it->second->destroying) top.push_back(it->second->handle);
  return top;
}

}  // namespace

HWND GetTopWindow(HWND hWnd) {
  // Only the desktop query (null) is answered, with the newest top-level window.
  if (hWnd) return nullptr;
  const std::vector<HWND> top = TopLevelOrder();
  return top.empty() ? nullptr : top.front();
}

HWND GetWindow(HWND hWnd, UINT cmd) {
  auto w = Find(hWnd);
  if (!w) return nullptr;
  // The owner is the parent of a top-level window; child windows report none.
  if (cmd == GW_OWNER) {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    return IsTopLevel(*w) ? w->parent : nullptr;
  }
  const std::vector<HWND> top = TopLevelOrder();
  if (top.empty()) return nullptr;
  if (cmd == GW_HWNDFIRST) return top.front();
  if (cmd == GW_HWNDLAST) return top.back();
  auto it = std::find(top.begin(), top.end(), hWnd);
  if (it == top.end()) return nullptr;
  if (cmd == GW_HWNDNEXT) return it + 1 == top.end() ? nullptr : *(it + 1);
  if (cmd == GW_HWNDPREV) return it == top.begin() ? nullptr : *(it - 1);
  return nullptr;
}

namespace {

// Works only on the main thread. If the window has no SDL window yet, a sync is run, which creates
// one only when the window is visible and video is available.
SDL_Window* SdlWindowOf(HWND hWnd, bool claim) {
  if (!IsLayerMainThread()) return nullptr;
  auto w = Find(hWnd);
  if (!w || !IsTopLevel(*w)) return nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    if (claim) w->claimed = true;
    if (w->sdl) return w->sdl;
  }
  SyncWindows();
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return w->sdl;
}

}  // namespace

// Claiming means the layer stops drawing into the window from then on.
SDL_Window* GetSdlWindow(HWND hWnd) { return SdlWindowOf(hWnd, true); }

// ---------------------------------------------------------------- test hooks

namespace testing_hooks {

bool ChooseMenuItem(HWND hWnd, UINT id) {
  {
    std::lock_guard<std::recursive_mutex> lock(G().m);
    auto it = G().windows.find((uintptr_t)hWnd);
    if (it == G().windows.end() || !it->second->menu) return false;
    MenuItem* item = FindMenuItem(it->second->menu, id, MF_BYCOMMAND);
    // Grayed or unknown items are refused; otherwise WM_COMMAND is posted as a click would.
    if (!item || (item->flags & MF_GRAYED)) return false;
  }
  return PostMessageA(hWnd, WM_COMMAND, (WPARAM)id, 0) != FALSE;
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(G().boxMutex);
  G().boxHandler = std::move(handler);
}

void SetResourcePresent(const char* type, const char* name, bool present) {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  // Any type other than "menu" edits the icon table.
  std::set<std::string>& table = std::strcmp(type, "menu") == 0 ? G().menus : G().icons;
  if (present)
    table.insert(name);
  else
    table.erase(name);
}

int CursorShowCount() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().cursorCount;
}

bool IsImeEnabled() {
  std::lock_guard<std::recursive_mutex> lock(G().m);
  return G().imeEnabled;
}

void PumpVideo() {
  if (IsLayerMainThread()) SdlPump();
}

bool SimulateWindowEvent(HWND hWnd, WindowEvent event) {
  if (!IsLayerMainThread()) return false;
  // Does not claim the window. The event is pushed into SDL's queue and handled at the next pump.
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

bool GetShownWindow(HWND hWnd, int* width, int* height, std::string* titleUtf8) {
  // Off the main thread SdlWindowOf gives null, so this returns false.
  SDL_Window* s = SdlWindowOf(hWnd, false);
  return s && sdl_video::GetWindowInfo(s, width, height, titleUtf8);
}

}  // namespace testing_hooks
