#include "game/WinMain.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CSingleInstanceGuard.h"
#include "game/CMyApplication.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

char g_instanceTag;
HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&g_instanceTag); }

TEST(CMyApplicationTest, WindowParametersOfTheGame) {
  CMyApplication app;
  CWindowCreateParam p;
  EXPECT_EQ(app.OnSetWindowParam(p), 0);
  EXPECT_EQ(p.strCaption, "lunoverte");
  EXPECT_EQ(p.strClassName, "KVT");
  EXPECT_EQ(p.nWidth, 640);
  EXPECT_EQ(p.nHeight, 480);
  EXPECT_EQ(p.dwStyle, (DWORD)(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
}

// One test, as the copies share the program's single-instance name: first a start while this
// process is the running copy, then a start once it no longer is.
TEST(WinMainTest, ASecondStartRaisesTheRunningCopyAndEndsWhileAFirstStartRunsTheGame) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  testing_hooks::UseFakeClock(1000);
  testing_hooks::ResetDisplay();
  char cmdLine[] = "";
  const std::string pointerLine = SJ("CAppMainで、data/images/pointer.bmpの読み込みに失敗しました。");
  {
    CSingleInstanceGuard running;
    ASSERT_TRUE(running.IsFirstInstance());
    frame_test::TestApp app;
    // The process registers one window class, the first one made; the game's is "KVT".
    app.className = "KVT";
    bool restored = false;
    app.body = [&](frame_test::TestApp& a) {
      HWND h = a.GetHWnd();
      ShowWindow(h, SW_MINIMIZE);
      a.PumpMessages();
      EXPECT_TRUE(IsIconic(h));
      EXPECT_EQ(WinMain(Instance(), nullptr, cmdLine, SW_SHOWNORMAL), 0);
      // The running copy restores its window when it next turns its message loop.
      for (int i = 0; i < 200 && IsIconic(h); ++i) {
        a.PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      restored = !IsIconic(h);
      return 0;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(restored);
    // No game ran: it would have looked for its pointer picture.
    EXPECT_EQ(dir.read("ErrorLog.txt").find(pointerLine), std::string::npos);
  }
  EXPECT_EQ(WinMain(Instance(), nullptr, cmdLine, SW_SHOWNORMAL), 0);
  EXPECT_NE(dir.read("ErrorLog.txt").find(pointerLine), std::string::npos) << SjisToUtf8(dir.read("ErrorLog.txt"));
  EXPECT_EQ(GetStartupInstance(), Instance());
  testing_hooks::ResetDisplay();
  testing_hooks::UseRealClock();
}

}  // namespace
