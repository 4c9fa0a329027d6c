#include "game/app/WinMain.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CSingleInstanceGuard.h"
#include "game/app/CMyApplication.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Run by the test below in a process of its own, without a display.
TEST(WinMainNoDisplayHelper, Role) {
  if (!std::getenv("LUNO_NODISPLAY_ROLE")) GTEST_SKIP() << "plays a role only when started by the no-display test";
  char cmdLine[] = "";
  std::_Exit(WinMain(Instance(), nullptr, cmdLine, SW_SHOWNORMAL));
}

// With no display the game says so on standard error and in the error log and ends with a
// failure, instead of running on unseen: whether no video driver starts at all, or SDL falls
// back to one that draws nowhere.
TEST(WinMainTest, WithoutADisplayTheGameSaysSoAndFails) {
  std::vector<std::string> drivers = {"x11"};
  // Empty: SDL tries every driver it has; where a console display exists one may work.
  if (!std::filesystem::exists("/dev/dri")) drivers.push_back("");
  for (const std::string& driver : drivers) {
    TempDir dir;
    const std::string err = dir.file("stderr.txt");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || chdir(dir.path().c_str()) != 0) _exit(90);
      dup2(fd, 2);
      setenv("DISPLAY", "", 1);
      setenv("WAYLAND_DISPLAY", "", 1);
      setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
      setenv("LUNO_NODISPLAY_ROLE", "1", 1);
      execl("/proc/self/exe", "test_game", "--gtest_filter=WinMainNoDisplayHelper.Role", (char*)nullptr);
      _exit(91);
    }
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the game ran on without a display (driver \"" << driver << "\")";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_LT(WEXITSTATUS(status), 90);
    EXPECT_NE(dir.read("stderr.txt").find("no display"), std::string::npos) << dir.read("stderr.txt");
    // The test program runs in a folder of its own under the one it starts in.
    EXPECT_NE(dir.read("run-" + std::to_string(pid) + "/ErrorLog.txt").find("no display"), std::string::npos);
  }
}

}  // namespace
