/*
 * Tests the life cycle of a frame_test::TestApp run through CApplication and CAppManager. The
 * first application runs its body in the calling thread, and it is found only from that thread
 * while the body runs. Window hooks are called after the application's own handler, in the order
 * they were added, until one answers nonzero. Close messages end the loop but leave the window, a
 * query-close can refuse, and the end of the body sends the destroy message and posts a quit. A
 * second application gets its own thread. Each test first switches to the real clock.
 */
#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CDebugWindow.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "tests/engine/foundation/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using frame_test::RecordingHook;
using frame_test::TestApp;
using frame_test::TestAppMain;
using frame_test::Trace;

namespace {

class CApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::UseRealClock(); }
};

}  // namespace

// The body checks that the application is registered for this thread only. The helper thread must
// read null for both values. elsewhereHWnd starts at 1, so a null result proves it was actually
// overwritten.
TEST_F(CApplicationTest, MainApplicationRunsInTheCallersThreadAndIsFoundThere) {
  TestApp app;
  int runs = 0;
  app.body = [&](TestApp& a) {
    ++runs;
    EXPECT_TRUE(a.IsMainRunning());
    EXPECT_EQ(CAppManager::GetApp(), &a);
    EXPECT_NE(GetAppHWnd(), nullptr);
    EXPECT_EQ(GetAppHWnd(), a.GetHWnd());
    CApplication* elsewhere = &a;
    HWND elsewhereHWnd = (HWND)1;
    std::thread([&] {
      elsewhere = CAppManager::GetApp();
      elsewhereHWnd = GetAppHWnd();
    }).join();
    EXPECT_EQ(elsewhere, nullptr);
    EXPECT_EQ(elsewhereHWnd, nullptr);
    return 0;
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.ranInThread, GetCurrentThreadId());
  // Run again: still the main application, still this thread.
  app.ranInThread = 0;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.ranInThread, GetCurrentThreadId());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(CAppManager::GetApp(), nullptr);  // unregistered after the body
}

TEST_F(CApplicationTest, HooksRunWindowFirstThenApplicationThenInOrderAdded) {
  struct Case {
    const char* name;
    LRESULT first, second;
    std::vector<std::string> expected;
    LRESULT result;
  };
  const UINT kMsg = WM_USER + 40;
  // The application records first, then the hooks in the order added, including the duplicate h1.
  // The chain stops at the first nonzero answer. If h1 gives 5, the trace ends after h1 with
  // result 5. If h2 gives 9, the duplicate h1 is never reached.
  const Case cases[] = {
      {"all pass", 0, 0, {"app", "h1", "h2", "h1"}, 0},
      {"first nonzero ends the chain", 5, 0, {"app", "h1"}, 5},
      {"last one answers", 0, 9, {"app", "h1", "h2"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    TestApp app;
    app.trace = &trace;
    app.traceMsg = kMsg;
    bool windowFirst = false;
    app.onHook = [&](UINT m) {
      // The window's own hook has already seen WM_SIZE when the application does.
      if (m == WM_SIZE) windowFirst = app.GetWindow()->IsMinimized();
    };
    LRESULT got = -1;
    app.body = [&](TestApp& a) {
      RecordingHook h1(trace, "h1", kMsg, c.first), h2(trace, "h2", kMsg, c.second);
      AddWindowHook(&h1);
      AddWindowHook(&h2);
      AddWindowHook(&h1);  // duplicates are allowed and called again
      got = SendMessageA(a.GetHWnd(), kMsg, 0, 0);
      SendMessageA(a.GetHWnd(), WM_SIZE, SIZE_MINIMIZED, 0);
      // Both hooks are removed before h1 and h2, which are locals of the body, go out of scope.
      RemoveWindowHook(&h1);
      RemoveWindowHook(&h2);
      return 0;
    };
    ASSERT_EQ(app.Run(), 0);
    EXPECT_EQ(trace.Take(), c.expected);
    EXPECT_EQ(got, c.result);
    EXPECT_TRUE(windowFirst);
  }
}

TEST_F(CApplicationTest, WmCloseEndsTheLoopButLeavesTheWindow) {
  TestApp app;
  HWND seenAfterClose = nullptr;
  app.perTurn = [&](TestAppMain& m) {
    // The loop runs while perTurn answers true. The close posted in turn 3 stops it before a
    // fourth turn begins, so seenAfterClose stays null.
    if (m.turns == 3) PostMessageA(app.GetHWnd(), WM_CLOSE, 0, 0);
    if (m.turns > 3) seenAfterClose = app.GetHWnd();
    return m.turns < 100;
  };
  ASSERT_EQ(app.Run(), 0);
  // The close was taken in turn 4's pump: that pump already answered false.
  EXPECT_EQ(app.turns, 3);
  EXPECT_EQ(seenAfterClose, nullptr);
  EXPECT_TRUE(app.sawMainObject);
  // The close itself destroys nothing; the window goes with the application.
  EXPECT_TRUE(IsWindow(app.GetHWnd()));
}

TEST_F(CApplicationTest, CloseBoxAndAltF4EndTheGameLoop) {
  for (bool altF4 : {false, true}) {
    SCOPED_TRACE(altF4 ? "Alt+F4" : "close box");
    TestApp app;
    bool pushed = true;
    app.perTurn = [&](TestAppMain& m) {
      if (m.turns == 2) {
        pushed = altF4 ? testing_hooks::SimulateKey(app.GetHWnd(), VK_F4, true, true)
                       : testing_hooks::SimulateWindowEvent(app.GetHWnd(),
                                                            testing_hooks::WindowEvent::kClose);
        // If the event cannot be injected, the loop is stopped at once and the test is skipped
        // below. Sleep(1) gives the queued event time to arrive, so finishing under 2000 turns
        // shows the close ended the loop.
        if (!pushed) return false;
      }
      Sleep(1);
      return m.turns < 2000;
    };
    ASSERT_EQ(app.Run(), 0);
    if (!pushed) GTEST_SKIP() << "no SDL video driver";
    EXPECT_LT(app.turns, 2000);
    EXPECT_TRUE(IsWindow(app.GetHWnd()));  // stopped, not destroyed
  }
}

TEST_F(CApplicationTest, QueryCloseCanRefuseAndCloseSkipsTheQuestion) {
  TestApp app;
  // queryClose 1 refuses the close. Sending WM_CLOSE must answer 1 and leave the window in place.
  // Close at turn 5 still ends the loop, and the hook counts a second WM_CLOSE.
  app.queryClose = 1;
  int closesSeen = 0;
  app.onHook = [&](UINT m) { closesSeen += m == WM_CLOSE; };
  app.perTurn = [&](TestAppMain& m) {
    if (m.turns == 1) {
      EXPECT_EQ(SendMessageA(app.GetHWnd(), WM_CLOSE, 0, 0), 1);  // refused, never destroyed
      EXPECT_TRUE(IsWindow(app.GetHWnd()));
    }
    if (m.turns == 5) {
      EXPECT_EQ(app.Close(), 1);
    }
    return m.turns < 100;
  };
  ASSERT_EQ(app.Run(), 0);
  EXPECT_EQ(app.turns, 5);
  EXPECT_EQ(closesSeen, 2);
}

TEST_F(CApplicationTest, PumpAnswersFalseAfterAStopEvenWhenItProcessedMessages) {
  TestApp app;
  bool pumped = true, sawMessage = false;
  Trace trace;
  RecordingHook hook(trace, "late", WM_USER + 50);
  app.body = [&](TestApp& a) {
    AddWindowHook(&hook);
    EXPECT_TRUE(a.PumpMessages());
    // After RequestStop, the pump still delivers the posted message to the hook, but it answers
    // false.
    a.RequestStop();
    PostMessageA(a.GetHWnd(), WM_USER + 50, 0, 0);
    pumped = a.PumpMessages();
    sawMessage = !trace.Take().empty();
    RemoveWindowHook(&hook);
    return 0;
  };
  ASSERT_EQ(app.Run(), 0);
  EXPECT_FALSE(pumped);
  EXPECT_TRUE(sawMessage);
}

TEST_F(CApplicationTest, EndOfBodySendsDestroyWhileTheWindowExistsAndQuitsTheMainThread) {
  TestApp app;
  bool destroyWithWindow = false;
  app.onHook = [&](UINT m) {
    // The hook records whether the window still exists when WM_DESTROY arrives. After Run, a
    // WM_QUIT must be waiting in this thread's queue.
    if (m == WM_DESTROY) destroyWithWindow = IsWindow(app.GetHWnd()) != FALSE;
  };
  app.body = [](TestApp&) { return 0; };
  ASSERT_EQ(app.Run(), 0);
  EXPECT_TRUE(destroyWithWindow);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  // The window hid itself as it learnt of its end.
  EXPECT_FALSE(IsWindowVisible(app.GetHWnd()));
}

TEST_F(CApplicationTest, SecondApplicationRunsInItsOwnThreadOnceItsBodyBegan) {
  TestApp main;
  main.body = [&](TestApp&) {
    TestApp second;
    second.body = [](TestApp& a) {
      while (a.PumpMessages()) a.WaitForStop(1);
      return 0;
    };
    EXPECT_EQ(second.Run(), 0);
    EXPECT_TRUE(second.IsMainRunning());
    const HWND h = second.GetHWnd();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(CAppManager::GetApp(), &main);  // each thread finds its own
    EXPECT_EQ(second.StopThread(), 0);
    EXPECT_FALSE(second.IsMainRunning());
    // What the body saw of its own thread, read once it has ended.
    EXPECT_NE(second.ranInThread, 0u);
    EXPECT_NE(second.ranInThread, GetCurrentThreadId());
    EXPECT_EQ(second.sawHWnd, h);
    return 0;
  };
  ASSERT_EQ(main.Run(), 0);
}

TEST_F(CApplicationTest, SecondApplicationThatEndsBeforeItsBodyReturnsOneAtOnce) {
  TestApp main;
  main.body = [&](TestApp&) {
    for (int refuse = 0; refuse < 2; ++refuse) {
      TestApp second;
      (refuse ? second.refuseCreated : second.refuseParam) = 1;
      bool bodyRan = false;
      second.body = [&](TestApp&) {
        bodyRan = true;
        return 0;
      };
      EXPECT_EQ(second.Run(), 1);  // no endless wait for a body that never comes
      EXPECT_FALSE(bodyRan);
    }
    return 0;
  };
  ASSERT_EQ(main.Run(), 0);
}

TEST_F(CApplicationTest, AppManagerTracksMainObjectAndScreenKind) {
  TestApp app;
  app.body = [](TestApp& a) {
    // Screen kind reads 0 with no FastDraw registered, 3 while one is, and 0 again after it is
    // removed. The pointer is only registered and compared, never used to reach an object.
    EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 0);
    int fake = 0;
    CFastDraw* screen = reinterpret_cast<CFastDraw*>(&fake);
    CAppManager::AddFastDraw(screen);
    EXPECT_EQ(CAppManager::GetFastDraw(), screen);
    EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 3);
    CAppManager::RemoveFastDraw(screen);
    EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 0);
    {
      // Constructing a TestAppMain registers it as the AppMain, and destroying it at the end of
      // the block clears that entry.
      TestAppMain m(&a);
      EXPECT_EQ(CAppManager::GetAppMain(), &m);
    }
    EXPECT_EQ(CAppManager::GetAppMain(), nullptr);
    // Registering an application that already has its thread changes nothing.
    CAppManager::Add(&a);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CAppManager::Addするのに空きが無い"));
    EXPECT_EQ(CAppManager::GetApp(), &a);
    return 0;
  };
  ASSERT_EQ(app.Run(), 0);
  // Outside any application there is no entry to hold a screen.
  EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 0);
}

TEST_F(CApplicationTest, EndOfMainApplicationStopsAndDeletesTheDebugWindow) {
  TestApp app;
  const int before = CAppManager::GetApplicationCount();
  app.body = [](TestApp&) {
    // The first Out creates the debug window. After Run it must be gone, and the application count
    // must be back to its value from before the run.
    CDebugOut::Out("%s", "hello");
    EXPECT_NE(CDebugOut::GetDebugWindow(), nullptr);
    return 0;
  };
  ASSERT_EQ(app.Run(), 0);
  EXPECT_EQ(CDebugOut::GetDebugWindow(), nullptr);
  EXPECT_EQ(CAppManager::GetApplicationCount(), before);
}
