#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"
#include "tests/engine/foundation/HelperProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace hp = helper_process;

namespace {

// The game's application as far as the window goes: class "KVT", caption "lunoverte".
// Reports what the display shows of its window: "width height clientW clientH title".
int RunWindowCopy() {
  frame_test::TestApp app;
  app.className = "KVT";
  app.caption = "lunoverte";
  const char* out = std::getenv("LUNO_XWINDOW_OUT");
  const char* hold = std::getenv("LUNO_XWINDOW_HOLD_MS");
  int code = 3;
  app.body = [&](frame_test::TestApp& a) {
    int w = 0, h = 0;
    std::string title;
    for (int i = 0; i < 500 && !testing_hooks::GetShownWindow(a.GetHWnd(), &w, &h, &title); ++i) {
      a.PumpMessages();
      Sleep(2);
    }
    for (int i = 0; i < 20; ++i) {
      a.PumpMessages();
      Sleep(2);
    }
    if (!testing_hooks::GetShownWindow(a.GetHWnd(), &w, &h, &title)) return 0;
    RECT c;
    GetClientRect(a.GetHWnd(), &c);
    std::ostringstream s;
    s << w << " " << h << " " << c.right << " " << c.bottom << " " << title;
    if (out) hp::WriteFile(out, s.str());
    code = 0;
    // Kept on screen for a person to look at.
    const DWORD until = timeGetTime() + (hold ? (DWORD)std::atoi(hold) : 0);
    while (timeGetTime() < until && a.PumpMessages()) Sleep(10);
    return 0;
  };
  app.Run();
  return code;
}

}  // namespace

TEST(HelperXWindow, Role) {
  if (hp::Role() == "xwindow") std::_Exit(RunWindowCopy());
  GTEST_SKIP() << "plays a role only when started by the X display test";
}

TEST(XDisplayWindowTest, GameWindowHasA640x480ClientAreaAndItsCaption) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
  const std::string out =
      std::filesystem::absolute("xwindow-" + std::to_string(getpid()) + ".txt").string();
  std::filesystem::remove(out);
  pid_t pid = hp::Spawn(hp::SelfPath(), {{"LUNO_HELPER_ROLE", "xwindow"},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"LUNO_XWINDOW_OUT", out}});
  ASSERT_GT(pid, 0);
  const int code = hp::WaitExit(pid, 60000);
  if (code == 3) GTEST_SKIP() << "the X display could not show a window";
  ASSERT_EQ(code, 0);
  std::istringstream in(hp::ReadFile(out));
  int w = 0, h = 0, cw = 0, ch = 0;
  std::string title;
  in >> w >> h >> cw >> ch;
  std::getline(in >> std::ws, title);
  std::filesystem::remove(out);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
  // The window holds the client area and the menu bar above it, nothing else.
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480 + kMenuBarHeight);
  EXPECT_EQ(title, "lunoverte");
}
