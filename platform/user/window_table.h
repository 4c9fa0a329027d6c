#pragma once
// The window layer's shared tables: windows, classes, menus and the per-thread message
// queues. Private to platform/user/.

#include "platform/sdl_video.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace winuser_internal {

// Private message that asks a window's own thread to restore and raise it.
constexpr UINT kActivateRequest = 0x03F0;

struct WndClass {
  std::string name;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HBRUSH brush = nullptr;
  std::string menuName;
  bool system = false;
};

struct Window {
  HWND handle = nullptr;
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
  bool defaultPos = false;
  bool visible = false;
  bool minimized = false;
  bool invalid = false;
  bool destroying = false;
  bool mainThreadWindow = false;
  bool systemClass = false;
  // list box
  std::vector<std::string> items;
  int cursel = -1;
  unsigned contentVersion = 0;
  // SDL side, touched only by the main thread
  SDL_Window* sdl = nullptr;
  uint32_t sdlId = 0;
  std::string shownTitle;
  std::string shownCaption;  // the Shift-JIS text shownTitle was made from
  RECT shownRect{};
  bool shownVisible = false;
  bool shownMinimized = false;
  unsigned raiseRequests = 0;
  unsigned shownRaises = 0;
  unsigned shownContent = ~0u;
  bool claimed = false;  // the screen draws the content
};

struct SentMessage;

struct ThreadQueue {
  DWORD id = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  unsigned wake = 0;
};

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
  HMENU popup = nullptr;  // owned by the item
};

struct Menu {
  std::vector<MenuItem> items;
};

// Leaked on purpose: threads may still use the layer while statics are destroyed at exit.
struct Globals {
  std::recursive_mutex m;
  std::map<uintptr_t, std::shared_ptr<Window>> windows;
  std::vector<std::shared_ptr<Window>> graveyard;  // SDL windows left to destroy
  std::map<std::string, WndClass> classes;
  std::set<std::string> menus{"IDR_MENU"};
  std::set<std::string> icons{"MAIN"};
  std::set<HMENU> liveMenus;
  std::map<std::string, HMENU (*)()> menuBuilders;
  uintptr_t nextHandle = 0x10000;
  HWND focus = nullptr;
  HWND foreground = nullptr;
  bool appActive = false;
  HWND sdlFocus = nullptr;
  int cursorCount = 0;
  bool cursorShown = true;
  int screenW = 0, screenH = 0;  // set by SetScreenMetrics
  int desktopW = 0, desktopH = 0;
  POINT cursor{0, 0};
  bool imeEnabled = true;

  std::mutex qm;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;

  std::mutex boxMutex;
  testing_hooks::MessageBoxHandler boxHandler;
};

Globals& G();

DWORD MainThreadId();
std::shared_ptr<Window> Find(HWND h);
bool IsTopLevel(const Window& w);
int MenuHeight(const Window& w);
LPARAM ClientSizeParam(const Window& w);
// Removes a window from the table without calling its procedure; its SDL window goes when
// the main thread next pumps.
void Forget(const std::shared_ptr<Window>& w);

// classes
void RegisterSystemClasses();
LRESULT ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// menus (holding the table lock where noted)
HMENU BuildMenuResource(const std::string& name);
Menu* LiveMenu(HMENU menu);
void DeleteMenuTree(HMENU menu);
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, int depth = 0);
void TouchMenuWindows(HMENU);

// queues
std::shared_ptr<ThreadQueue> MyQueue();
std::shared_ptr<ThreadQueue> QueueOf(DWORD thread);
void Wake(ThreadQueue& q);
void WakeThread(DWORD thread);
void Complete(const std::shared_ptr<SentMessage>& s, LRESULT result);
LRESULT CallProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
void ServeSent(ThreadQueue& q);
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi);
void PostToOwner(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam);

// the SDL side (main thread)
void SyncWindows();
void SdlPump();
SDL_Window* SdlWindowOf(HWND hWnd, bool claim);

}  // namespace winuser_internal
