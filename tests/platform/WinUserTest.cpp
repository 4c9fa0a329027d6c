/*
 * Tests the window-message layer with windows of one class whose procedure logs every message it
 * receives, per window, so that tests can check which messages came and in what order. Window
 * events are pushed through the testing hooks and then pumped until the log shows their effect,
 * and each such test is skipped when no SDL video driver is there. WindowThread gives a window
 * owned by a second thread, for sends across threads and for checks on who may destroy a window.
 * The log is shared by all threads, so every access takes its mutex.
 */
#include "platform/kernel.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Every message that reaches a test window, per window.
struct Log {
  // Guards the log, since window procedures also run on threads other than the test's own.
  std::mutex m;
  std::map<HWND, std::vector<MSG>> seen;
  // What the procedure answers for WM_CLOSE: -1 lets DefWindowProc destroy the window.
  LRESULT closeResult = -1;
};
Log& L() {
  // Made on first use and never deleted, so any thread still delivering messages can reach it.
  static Log* l = new Log;
  return *l;
}

LRESULT RecordingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  {
    std::lock_guard<std::mutex> lock(L().m);
    // The lock is released before the message is handled, because WM_USER + 3 sends on to another
    // window whose procedure takes the same non-recursive mutex, possibly on another thread that
    // this one is waiting for.
    L().seen[h].push_back(MSG{h, msg, w, l, 0, {}});
  }
  // Doubles wParam, so 21 gives 42 and 5 gives 10.
  if (msg == WM_USER + 1) return (LRESULT)(w * 2);
  if (msg == WM_USER + 2) return (LRESULT)GetCurrentThreadId();
  // Sends back to the window in lParam while its thread waits for this answer.
  if (msg == WM_USER + 3) return SendMessageA((HWND)l, WM_USER + 1, 5, 0) + 1;
  // With the default of -1 WM_CLOSE falls through to DefWindowProc, which destroys the window.
  if (msg == WM_CLOSE && L().closeResult != -1) return L().closeResult;
  return DefWindowProcA(h, msg, w, l);
}

// With only left at 0, every logged message id is returned in arrival order.
std::vector<UINT> Seen(HWND h, UINT only = 0) {
  std::lock_guard<std::mutex> lock(L().m);
  std::vector<UINT> out;
  for (const MSG& m : L().seen[h])
    if (!only || m.message == only) out.push_back(m.message);
  return out;
}

std::vector<MSG> SeenMsgs(HWND h, UINT only) {
  std::lock_guard<std::mutex> lock(L().m);
  std::vector<MSG> out;
  for (const MSG& m : L().seen[h])
    if (m.message == only) out.push_back(m);
  return out;
}

const char* TestClass() {
  // The lambda runs once, registering the class with a menu name so that its windows get a menu
  // bar whenever that menu resource is present.
  static bool once = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "WinUserTestClass";
    wc.lpszMenuName = "IDR_MENU";
    RegisterClassExA(&wc);
    return true;
  }();
  (void)once;
  return "WinUserTestClass";
}

HWND MakeWindow(DWORD style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE, const char* caption = "t") {
  return CreateWindowExA(0, TestClass(), caption, style, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                         nullptr, nullptr, nullptr, nullptr);
}

// Dispatches everything already queued for the calling thread and returns without waiting.
void Drain() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Pumps until the predicate holds (each SDL round trip may need more than one turn).
template <class Pred>
bool PumpUntil(Pred pred) {
  // Gives up after 200 turns with a 1 ms sleep each, so at least about 200 ms, and then reports
  // false.
  for (int i = 0; i < 200; ++i) {
    Drain();
    if (pred()) return true;
    Sleep(1);
  }
  return false;
}

class WinUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseRealClock();
    std::lock_guard<std::mutex> lock(L().m);
    // Each test starts with an empty log and with WM_CLOSE left to DefWindowProc.
    L().seen.clear();
    L().closeResult = -1;
  }
  void TearDown() override {
    // Windows a test already destroyed fail IsWindow and are skipped.
    for (HWND h : made)
      if (IsWindow(h)) DestroyWindow(h);
    Drain();
  }
  HWND Make(DWORD style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE) {
    HWND h = MakeWindow(style);
    made.push_back(h);
    return h;
  }
  std::vector<HWND> made;
};

// A window living in a thread of its own, whose loop blocks in GetMessage.
class WindowThread {
 public:
  // The window is made on the new thread, so that thread owns it; the constructor spins on the
  // atomic flag until hwnd has been set.
  WindowThread() {
    th = std::thread([this] {
      hwnd = MakeWindow(WS_CAPTION);
      ready = true;
      MSG m;
      while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    });
    while (!ready) std::this_thread::yield();
  }
  // WM_QUIT makes GetMessage return 0 and so ends the thread's loop; the joinable check turns the
  // destructor's call after an explicit Quit into a no-op.
  void Quit() {
    if (th.joinable()) {
      PostThreadMessageA(threadId(), WM_QUIT, 0, 0);
      th.join();
    }
  }
  // Taken from the window, so it is the id the windowing layer uses for the owner thread.
  DWORD threadId() { return GetWindowThreadProcessId(hwnd, nullptr); }
  ~WindowThread() { Quit(); }
  std::thread th;
  std::atomic<bool> ready{false};
  HWND hwnd = nullptr;
};

}  // namespace

TEST_F(WinUserTest, SendMessageToAnotherThreadRunsThereAndWaitsForTheAnswer) {
  WindowThread other;
  ASSERT_TRUE(IsWindow(other.hwnd));
  // The procedure runs on the other thread's loop and doubles 21 to 42.
  EXPECT_EQ(SendMessageA(other.hwnd, WM_USER + 1, 21, 0), 42);
  EXPECT_EQ((DWORD)SendMessageA(other.hwnd, WM_USER + 2, 0, 0), other.threadId());
  EXPECT_NE(other.threadId(), GetCurrentThreadId());
}

TEST_F(WinUserTest, SendMessageReturnsAtOnceWhenTheOwnerThreadHasEnded) {
  HWND h = nullptr;
  // The thread ends right after making the window, so nothing ever pumps its messages.
  std::thread([&] { h = MakeWindow(WS_CAPTION); }).join();
  // The thread's windows ended with it; nothing waits for an answer that never comes.
  EXPECT_FALSE(IsWindow(h));
  // An ended owner gives 0 at once instead of blocking, and posting to the window fails.
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 21, 0), 0);
  EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
}

TEST_F(WinUserTest, SendMessageWaitingForAThreadThatEndsMeanwhileReturns) {
  std::atomic<bool> go{false};
  HWND h = nullptr;
  std::thread t([&] {
    h = MakeWindow(WS_CAPTION);
    go = true;
    Sleep(5);  // never pumps: the pending message is dropped when the thread ends
  });
  while (!go) std::this_thread::yield();
  // The main thread blocks here until the other thread ends without pumping, and then receives 0.
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 1, 0), 0);
  t.join();
}

TEST_F(WinUserTest, ASendAnsweredBySendingBackToTheWaitingThreadCompletes) {
  // The main thread's window answers while the main thread itself waits in SendMessage.
  HWND mine = Make(WS_CAPTION);
  WindowThread other;
  // The other thread sends WM_USER + 1 with 5 back to mine; the main thread answers 10 while it
  // waits, and the other thread adds one, giving 11.
  EXPECT_EQ(SendMessageA(other.hwnd, WM_USER + 3, 0, (LPARAM)mine), 11);
  EXPECT_EQ(Seen(mine, WM_USER + 1).size(), 1u);
}

TEST_F(WinUserTest, PostedMessagesArriveInOrderAndQuitEndsGetMessage) {
  HWND h = Make(WS_CAPTION);
  PostMessageA(h, WM_USER + 10, 1, 0);
  PostMessageA(h, WM_USER + 11, 2, 0);
  // The exit code 7 comes back in WM_QUIT's wParam.
  PostQuitMessage(7);
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, (UINT)WM_USER + 10);
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, (UINT)WM_USER + 11);
  // Posted messages go before WM_QUIT, and WM_QUIT before a paint.
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, (UINT)WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(WinUserTest, CloseBoxAndAltF4BecomeWmCloseAndDestroyUnlessAnswered) {
  struct Case {
    const char* name;
    bool altF4;
    LRESULT closeResult;
    bool survives;
  };
  // A closeResult of 1 means the procedure answers WM_CLOSE itself, so DefWindowProc never
  // destroys the window.
  const Case cases[] = {
      {"close box, default", false, -1, false},
      {"close box, refused", false, 1, true},
      {"Alt+F4, default", true, -1, false},
      {"Alt+F4, refused", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    L().closeResult = c.closeResult;
    HWND h = Make();
    Drain();
    bool pushed = c.altF4 ? testing_hooks::SimulateKey(h, VK_F4, true, true)
                          : testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kClose);
    // The hooks return false when no SDL video driver is present, and the case is then skipped.
    if (!pushed) GTEST_SKIP() << "no SDL video driver";
    ASSERT_TRUE(PumpUntil([&] { return !Seen(h, WM_CLOSE).empty(); }));
    // Each route passes through exactly one WM_SYSCOMMAND on the way to WM_CLOSE.
    EXPECT_EQ(Seen(h, WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(IsWindow(h) != FALSE, c.survives);
    if (c.altF4) {
      // Alt+F4 also arrives as exactly one WM_SYSKEYDOWN carrying VK_F4.
      auto keys = SeenMsgs(h, WM_SYSKEYDOWN);
      ASSERT_EQ(keys.size(), 1u);
      EXPECT_EQ(keys[0].wParam, (WPARAM)VK_F4);
    }
  }
}

TEST_F(WinUserTest, MinimiseAndRestoreSendWmSizeOnceEach) {
  HWND h = Make();
  Drain();
  if (!testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kMinimize))
    GTEST_SKIP() << "no SDL video driver";
  ASSERT_TRUE(PumpUntil([&] { return !Seen(h, WM_SIZE).empty(); }));
  EXPECT_TRUE(IsIconic(h));
  // A second minimise of a window that is already iconic adds no WM_SIZE, so the count reaches 2
  // only with the restore.
  testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kMinimize);  // no change
  testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kRestore);
  ASSERT_TRUE(PumpUntil([&] { return Seen(h, WM_SIZE).size() == 2; }));
  auto sizes = SeenMsgs(h, WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].wParam, (WPARAM)SIZE_MINIMIZED);
  EXPECT_EQ(sizes[1].wParam, (WPARAM)SIZE_RESTORED);
  RECT rc;
  GetClientRect(h, &rc);
  // The restored WM_SIZE packs the client width in the low word and the height in the high word.
  EXPECT_EQ(sizes[1].lParam, MAKELPARAM((WORD)rc.right, (WORD)rc.bottom));
  EXPECT_FALSE(IsIconic(h));
}

TEST_F(WinUserTest, ExposeGivesOnePaintThatDefaultProcedureValidates) {
  HWND h = Make();
  Drain();
  // Counted first, since making and showing the window may already have brought paints.
  const size_t before = Seen(h, WM_PAINT).size();
  if (!testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kExpose))
    GTEST_SKIP() << "no SDL video driver";
  ASSERT_TRUE(PumpUntil([&] { return Seen(h, WM_PAINT).size() == before + 1; }));
  // The extra pumps show that no second paint follows, because DefWindowProc validated the window
  // on the first.
  Drain();
  Drain();
  EXPECT_EQ(Seen(h, WM_PAINT).size(), before + 1);
}

TEST_F(WinUserTest, ActivateAppOnlyWhenActivationMovesBetweenApplications) {
  HWND a = Make();
  HWND b = Make();
  Drain();
  using testing_hooks::WindowEvent;
  // Window a taking the focus first makes the application active before the moves between its own
  // windows.
  if (!testing_hooks::SimulateWindowEvent(a, WindowEvent::kFocusGain))
    GTEST_SKIP() << "no SDL video driver";
  Drain();
  // Showing our windows and moving the focus between them is no change of application.
  testing_hooks::SimulateWindowEvent(a, WindowEvent::kFocusLose);
  testing_hooks::SimulateWindowEvent(b, WindowEvent::kFocusGain);
  Drain();
  Drain();
  EXPECT_TRUE(Seen(a, WM_ACTIVATEAPP).empty());
  EXPECT_TRUE(Seen(b, WM_ACTIVATEAPP).empty());
  // Another program takes the focus: every top-level window hears it once.
  testing_hooks::SimulateWindowEvent(b, WindowEvent::kFocusLose);
  ASSERT_TRUE(PumpUntil([&] { return Seen(a, WM_ACTIVATEAPP).size() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return Seen(b, WM_ACTIVATEAPP).size() == 1; }));
  // wParam is FALSE when the application loses activation and TRUE when it gets it back.
  EXPECT_EQ(SeenMsgs(a, WM_ACTIVATEAPP)[0].wParam, (WPARAM)FALSE);
  testing_hooks::SimulateWindowEvent(a, WindowEvent::kFocusGain);
  ASSERT_TRUE(PumpUntil([&] { return Seen(a, WM_ACTIVATEAPP).size() == 2; }));
  EXPECT_EQ(SeenMsgs(a, WM_ACTIVATEAPP)[1].wParam, (WPARAM)TRUE);
}

TEST_F(WinUserTest, ClientAreaExcludesTheMenuBarOnly) {
  // With the class menu "IDR_MENU" the window has a menu bar; AdjustWindowRect with the
  // menu flag makes room for it so that the client area keeps the size asked for.
  RECT r{0, 0, 640, 480};
  // The TRUE flag adds the menu bar's height to the rectangle, so the window is made tall enough
  // for a 640 by 480 client area.
  AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU, TRUE);
  HWND h = CreateWindowExA(0, TestClass(), "m", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                           CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           nullptr, nullptr);
  made.push_back(h);
  ASSERT_NE(GetMenu(h), nullptr);
  RECT c;
  ASSERT_TRUE(GetClientRect(h, &c));
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);
  // Without the menu resource the same class makes windows without a bar.
  testing_hooks::SetResourcePresent("menu", "IDR_MENU", false);
  HWND plain = Make(WS_CAPTION);
  testing_hooks::SetResourcePresent("menu", "IDR_MENU", true);
  EXPECT_EQ(GetMenu(plain), nullptr);
  ASSERT_TRUE(GetClientRect(plain, &c));
  EXPECT_EQ(c.bottom, 480);
  RECT plainRect{0, 0, 640, 480};
  AdjustWindowRect(&plainRect, WS_CAPTION, FALSE);
  // A caption adds nothing to the top edge here, so only a menu bar changes the rectangle.
  EXPECT_EQ(plainRect.top, 0);
}

TEST_F(WinUserTest, ListBoxKeepsLinesAndSelection) {
  HWND h = CreateWindowExA(0, "LISTBOX", "lb", WS_CAPTION, 0, 0, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
  made.push_back(h);
  ASSERT_NE(h, nullptr);
  // LB_ADDSTRING returns the index of the new line, counting from 0.
  EXPECT_EQ(SendMessageA(h, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(h, LB_ADDSTRING, 0, (LPARAM) "first"), 0);
  EXPECT_EQ(SendMessageA(h, LB_ADDSTRING, 0, (LPARAM)SJ("二行目")), 1);
  EXPECT_EQ(SendMessageA(h, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(h, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 1);
  // With two lines, index 2 is out of range and gives LB_ERR.
  EXPECT_EQ(SendMessageA(h, LB_SETCURSEL, 2, 0), LB_ERR);
  char buf[64];
  // Lengths are bytes of the Shift-JIS text without its terminator, as strlen counts them.
  ASSERT_EQ(SendMessageA(h, LB_GETTEXTLEN, 1, 0), (LRESULT)strlen(SJ("二行目")));
  EXPECT_EQ(SendMessageA(h, LB_GETTEXT, 1, (LPARAM)buf), (LRESULT)strlen(SJ("二行目")));
  EXPECT_STREQ(buf, SJ("二行目"));
  EXPECT_EQ(SendMessageA(h, LB_GETTEXT, 5, (LPARAM)buf), LB_ERR);
}

TEST_F(WinUserTest, ShowCursorCountsAndMessageBoxGoesToTheHook) {
  // Counts are taken relative to the start, since earlier tests may have left the count elsewhere;
  // each call returns the new count after adding or removing one.
  const int start = testing_hooks::CursorShowCount();
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(FALSE), start - 2);
  EXPECT_EQ(ShowCursor(TRUE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);

  std::string gotText, gotCaption;
  UINT gotType = 0;
  testing_hooks::SetMessageBoxHandler(
      [&](HWND, const std::string& text, const std::string& caption, UINT type) {
        gotText = text;
        gotCaption = caption;
        gotType = type;
        return IDNO;
      });
  // The hook gets the text and caption as passed and the type unchanged, and its answer becomes
  // MessageBoxA's result.
  EXPECT_EQ(MessageBoxA(nullptr, SJ("本文"), SJ("題"), MB_YESNO | MB_ICONQUESTION), IDNO);
  testing_hooks::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(gotText, SJ("本文"));
  EXPECT_EQ(gotCaption, SJ("題"));
  EXPECT_EQ(gotType, (UINT)(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(WinUserTest, DestroyWindowSendsDestroyThenNcDestroyAndOnlyFromTheOwner) {
  WindowThread other;
  // A window cannot be destroyed from a thread other than its owner, and it stays alive.
  EXPECT_FALSE(DestroyWindow(other.hwnd));  // not ours while its thread lives
  EXPECT_TRUE(IsWindow(other.hwnd));
  HWND h = Make(WS_CAPTION);
  ASSERT_TRUE(DestroyWindow(h));
  auto seen = Seen(h);
  ASSERT_GE(seen.size(), 2u);
  // WM_DESTROY and WM_NCDESTROY are the last two messages, in that order.
  EXPECT_EQ(seen[seen.size() - 2], (UINT)WM_DESTROY);
  EXPECT_EQ(seen.back(), (UINT)WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(h));
  // Destroying a window that is already gone fails.
  EXPECT_FALSE(DestroyWindow(h));
}
