/*
 * Tests CWindow's creation, placement, full-screen style, cursor counting, screen-mode changes and
 * its own message hook, plus CWindowHookList's chain of hooks. The fixture sets a 1024x768 screen
 * and windowed mode for each test and restores both afterwards. Param builds the creation
 * parameters every test starts from. The default class name is registered by the first window, so
 * every later window must use it to be created. Hook tests record through frame_test's Trace and
 * RecordingHook, and DeletingHook changes the list while the chain is running.
 */
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CWindow.h"
#include "engine/foundation/CWindowHookList.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"

#include <gtest/gtest.h>

using frame_test::RecordingHook;
using frame_test::Trace;

namespace {

// Every CWindow of these tests uses the frame's default class, which the first one
// registers for the whole process.
CWindowCreateParam Param(int w = 640, int h = 480, DWORD style = WS_CAPTION | WS_SYSMENU) {
  // Every test uses this class name so that each window shares the one class registered for the
  // process.
  CWindowCreateParam p;
  p.strCaption = "diruve";
  p.strClassName = "TUVOAPPLICATION";
  p.nWidth = w;
  p.nHeight = h;
  p.dwStyle = style;
  return p;
}

class CWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFullScreenFlag(false);
    SetScreenMetrics(1024, 768);
  }
  void TearDown() override {
    SetScreenMetrics(0, 0);
    SetFullScreenFlag(false);
  }
};

}  // namespace

// Each case expects left = floor((screenW - w) / 2), for example (1024 - 640) / 2 = 192 and (768 -
// 480) / 2 = 144. For (639 - 640) / 2 = -0.5 that gives -1, and for (641 - 640) / 2 = 0.5 it gives
// 0.
TEST_F(CWindowTest, CreateCentresTheClientAreaAndShowsIt) {
  struct Case {
    int screenW, screenH, w, h;
    LONG x, y;
  };
  // Halves round toward minus infinity: a 639-wide screen gives -1, not 0.
  const Case cases[] = {{1024, 768, 640, 480, 192, 144}, {639, 479, 640, 480, -1, -1},
                        {641, 481, 640, 480, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenW);
    SetScreenMetrics(c.screenW, c.screenH);
    CWindow win;
    CWindowCreateParam p = Param(c.w, c.h);
    ASSERT_EQ(win.Create(p), 0);
    RECT r, client;
    GetWindowRect(win.GetHWnd(), &r);
    GetClientRect(win.GetHWnd(), &client);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(client.right, c.w);
    EXPECT_EQ(client.bottom, c.h);
    EXPECT_TRUE(IsWindowVisible(win.GetHWnd()));
    EXPECT_EQ(GetFocus(), win.GetHWnd());
  }
}

TEST_F(CWindowTest, ZeroSizeIsNeitherCentredNorShown) {
  CWindow win;
  CWindowCreateParam p = Param(0, 0);
  ASSERT_EQ(win.Create(p), 0);
  EXPECT_FALSE(IsWindowVisible(win.GetHWnd()));
}

// In full screen the window covers the 640x480 screen as a popup, and SetPos still returns 0 but
// moves nothing.
TEST_F(CWindowTest, FullScreenIsAPopupOverTheWholeScreen) {
  SetFullScreenFlag(true);
  SetScreenMetrics(640, 480);
  CWindow win;
  CWindowCreateParam p = Param();
  ASSERT_EQ(win.Create(p), 0);
  EXPECT_TRUE(win.IsFullScreen());
  RECT r;
  GetWindowRect(win.GetHWnd(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_TRUE(GetWindowLongA(win.GetHWnd(), GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(win.SetPos(10, 10), 0);  // ignored in full screen
  GetWindowRect(win.GetHWnd(), &r);
  EXPECT_EQ(r.left, 0);
}

TEST_F(CWindowTest, ListBoxIsSubclassedAndUnhandledMessagesReachItsProcedure) {
  CWindow win;
  // The caption-style argument is overwritten by a LISTBOX class, so Create wraps a system list
  // box rather than the frame's own class.
  CWindowCreateParam p = Param(300, 200, 0x10EF0100);
  p.strClassName = "LISTBOX";
  ASSERT_EQ(win.Create(p), 0);
  Trace trace;
  RecordingHook hook(trace, "hook", LB_ADDSTRING);
  win.GetHookList()->Add(&hook);
  // The hook returns zero, so LB_ADDSTRING still reaches the list box: it answers index 0 and the
  // count becomes 1.
  EXPECT_EQ(SendMessageA(win.GetHWnd(), LB_ADDSTRING, 0, (LPARAM) "line"), 0);
  EXPECT_EQ(SendMessageA(win.GetHWnd(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(trace.Take(), std::vector<std::string>{"hook"});  // the hooks saw it first
  EXPECT_EQ(GetWindowLongA(win.GetHWnd(), GWL_WNDPROC), (LONG_PTR)&CWindow::WndProc);
  win.GetHookList()->Remove(&hook);
}

// A second class name is not registered, so Create fails with 1, leaves the handle null and logs
// the CreateWindow failure.
TEST_F(CWindowTest, OnlyTheFirstOwnClassIsRegistered) {
  CWindow first;
  CWindowCreateParam p = Param();
  ASSERT_EQ(first.Create(p), 0);
  CWindow other;
  CWindowCreateParam q = Param();
  q.strClassName = "SOMEOTHERCLASS";
  EXPECT_EQ(other.Create(q), 1);
  EXPECT_EQ(other.GetHWnd(), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CWindow::CreateでCreateWindowに失敗。"));
}

// The same RECT is reused; each AdjustRect call sets it anew from the parameters and from whether
// the window knows a menu resource.
TEST_F(CWindowTest, AdjustRectMakesRoomForTheMenuOnlyWhenThereIsOne) {
  CWindowCreateParam p = Param();
  // Before creation and without a menu resource known, WS_SYSMENU means no menu bar.
  CWindow fresh;
  RECT r;
  fresh.AdjustRect(&r, p);
  EXPECT_EQ(r.bottom - r.top, 480);
  // The class was registered with "IDR_MENU" present: its windows have the bar.
  CWindow win;
  ASSERT_EQ(win.Create(p), 0);
  ASSERT_TRUE(win.HasMenuResource());
  win.AdjustRect(&r, p);
  EXPECT_EQ(r.bottom - r.top, 480 + kMenuBarHeight);
  CWindowCreateParam noSys = Param(640, 480, WS_CAPTION);
  win.AdjustRect(&r, noSys);
  EXPECT_EQ(r.bottom - r.top, 480);
}

// ShowCursor changes the system counter only when the shown state flips, so repeated calls with
// the same value count once. While SetCursorHidden(true) is in force, ShowCursor(true) leaves the
// counter one below start.
TEST_F(CWindowTest, ShowCursorMovesTheSystemCounterOncePerChange) {
  CWindow win;
  const int start = testing_hooks::CursorShowCount();
  win.ShowCursor(true);  // already shown: nothing
  EXPECT_EQ(testing_hooks::CursorShowCount(), start);
  win.ShowCursor(false);
  win.ShowCursor(false);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
  win.ShowCursor(true);
  win.ShowCursor(true);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start);
  // While a software cursor hides it, the system cursor never shows.
  win.SetCursorHidden(true);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
  win.ShowCursor(true);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
  win.SetCursorHidden(false);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start);
}

// In full screen with no screen object, un-hiding does not bring the system cursor back.
TEST_F(CWindowTest, UnhidingInFullScreenWithoutAScreenLeavesTheCursorHidden) {
  SetFullScreenFlag(true);
  CWindow win;
  CWindowCreateParam p = Param();
  ASSERT_EQ(win.Create(p), 0);
  const int start = testing_hooks::CursorShowCount();
  win.SetCursorHidden(true);
  win.SetCursorHidden(false);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
  EXPECT_FALSE(win.IsCursorShown());
  win.ShowCursor(true);
}

// With no size pending and no change of mode, ChangeScreenMode leaves the moved window at x = 5.
// The pending 800x600 size is then centred on 1024x768: (1024 - 800) / 2 = 112 and (768 - 600) / 2
// = 84. Going full screen sets WS_POPUP and turns the IME off, and leaving it undoes both.
TEST_F(CWindowTest, ChangeScreenModeAppliesOnlyAModeChangeOrAPendingSize) {
  CWindow win;
  CWindowCreateParam p = Param();
  ASSERT_EQ(win.Create(p), 0);
  HWND h = win.GetHWnd();
  SetWindowPos(h, nullptr, 5, 5, 0, 0, SWP_NOSIZE);
  win.ChangeScreenMode();  // nothing to do
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 5);

  win.SetSize(800, 600);
  EXPECT_TRUE(win.IsSizePending());
  win.ChangeScreenMode();
  EXPECT_FALSE(win.IsSizePending());
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 800);
  EXPECT_EQ(c.bottom, 600);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 112);
  EXPECT_EQ(r.top, 84);

  SetFullScreenFlag(true);
  win.ChangeScreenMode();
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_POPUP);
  EXPECT_FALSE(testing_hooks::IsImeEnabled());
  SetFullScreenFlag(false);
  win.ChangeScreenMode();
  EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(testing_hooks::IsImeEnabled());
}

// A maximise does not clear the minimised flag; only WM_ACTIVATEAPP with TRUE or a SIZE_RESTORED
// does. Destroying the window through the system clears the object's handle.
TEST_F(CWindowTest, OwnHookTracksMinimisedAndForgetsTheHandleAtTheEnd) {
  CWindow win;
  CWindowCreateParam p = Param();
  ASSERT_EQ(win.Create(p), 0);
  HWND h = win.GetHWnd();
  SendMessageA(h, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_TRUE(win.IsMinimized());
  SendMessageA(h, WM_SIZE, SIZE_MAXIMIZED, 0);
  EXPECT_TRUE(win.IsMinimized());
  SendMessageA(h, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_FALSE(win.IsMinimized());
  SendMessageA(h, WM_SIZE, SIZE_MINIMIZED, 0);
  SendMessageA(h, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_FALSE(win.IsMinimized());
  DestroyWindow(h);
  EXPECT_EQ(win.GetHWnd(), nullptr);
}

// ---- the hook list

namespace {

// On each call it removes toRemove, then removes and deletes toDelete, so later hooks in the same
// chain see a list that changed under them.
class DeletingHook : public CWindowHook {
 public:
  LRESULT HookProc(HWND, UINT, WPARAM, LPARAM) override {
    ++calls;
    if (toRemove) list->Remove(toRemove);
    if (toDelete) {
      list->Remove(toDelete);
      delete toDelete;
      toDelete = nullptr;
    }
    return 0;
  }
  CWindowHookList* list = nullptr;
  CWindowHook* toRemove = nullptr;
  RecordingHook* toDelete = nullptr;
  int calls = 0;
};

}  // namespace

// Hooks a and c return 0, so the chain runs both and the result is 0. Once b, which returns 3,
// sits before c, the chain stops at b and c is never called.
TEST(CWindowHookListTest, AllZeroFallsToDefaultProcedureAndFirstNonzeroWins) {
  CWindowHookList list;
  Trace t;
  RecordingHook a(t, "a", WM_USER), b(t, "b", WM_USER, 3), c(t, "c", WM_USER);
  list.Add(&a);
  list.Add(&c);
  EXPECT_EQ(list.CallHooks(nullptr, WM_USER, 0, 0, nullptr), 0);
  EXPECT_EQ(t.Take(), (std::vector<std::string>{"a", "c"}));
  list.Remove(&c);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.CallHooks(nullptr, WM_USER, 0, 0, nullptr), 3);
  EXPECT_EQ(t.Take(), (std::vector<std::string>{"a", "b"}));
}

// Killer removes both entries of doomed, deletes it and removes itself; neither doomed entry is
// called, but after still is. On the next call killer is gone, so its count stays 1.
TEST(CWindowHookListTest, HooksRemovedOrDeletedDuringTheChainAreNeverCalled) {
  CWindowHookList list;
  Trace t;
  DeletingHook killer;
  killer.list = &list;
  auto* doomed = new RecordingHook(t, "doomed", WM_USER);
  RecordingHook after(t, "after", WM_USER);
  killer.toDelete = doomed;
  killer.toRemove = &killer;  // and itself
  list.Add(&killer);
  list.Add(doomed);
  list.Add(&after);
  list.Add(doomed);  // listed twice: both go
  EXPECT_EQ(list.CallHooks(nullptr, WM_USER, 0, 0, nullptr), 0);
  EXPECT_EQ(t.Take(), std::vector<std::string>{"after"});
  EXPECT_EQ(killer.calls, 1);
  EXPECT_FALSE(list.Contains(&killer));
  list.CallHooks(nullptr, WM_USER, 0, 0, nullptr);
  EXPECT_EQ(t.Take(), std::vector<std::string>{"after"});
  EXPECT_EQ(killer.calls, 1);
}

// A second Create on the same object makes a new window and destroys the first one.
TEST_F(CWindowTest, CreatingAgainReplacesTheWindowAndLeavesNothingPointingAtTheObject) {
  HWND first = nullptr;
  {
    CWindow win;
    CWindowCreateParam p = Param();
    ASSERT_EQ(win.Create(p), 0);
    first = win.GetHWnd();
    ASSERT_EQ(win.Create(p), 0);
    EXPECT_NE(win.GetHWnd(), first);
    EXPECT_FALSE(IsWindow(first));
  }
}
