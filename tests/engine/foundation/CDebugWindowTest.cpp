#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CDebugWindow.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/support/ListBoxLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list box belongs to the debug window's thread; these reads are sent across to it.
std::vector<std::string> Lines(HWND h) { return ListBoxLines(h); }

class CDebugWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::UseRealClock(); }
  void TearDown() override { CDebugOut::Release(); }
};

}  // namespace

TEST_F(CDebugWindowTest, OpensOnFirstUseAsAListBoxInItsOwnThread) {
  EXPECT_EQ(CDebugOut::GetDebugWindow(), nullptr);
  CDebugOut::Out("frame %d", 1);
  CDebugWindow* w = CDebugOut::GetDebugWindow();
  ASSERT_NE(w, nullptr);
  HWND h = w->GetHWnd();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_NE(GetWindowThreadProcessId(h, nullptr), GetCurrentThreadId());
  char caption[64], cls[16];
  GetWindowTextA(h, caption, sizeof(caption));
  GetClassNameA(h, cls, sizeof(cls));
  EXPECT_STREQ(caption, SJ("でばっぐ表示～"));
  EXPECT_STREQ(cls, "LISTBOX");
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 300);
  EXPECT_EQ(c.bottom, 200);
  CDebugOut::Out("again");
  EXPECT_EQ(CDebugOut::GetDebugWindow(), w);  // one window for every line
}

TEST_F(CDebugWindowTest, ListFollowsTheLinesAndScrollsToTheLast) {
  CDebugOut::Out("a\n\n");
  CDebugOut::Out("%s=%d\n", "x", 5);
  CDebugOut::Out("%s", SJ("日本語"));
  HWND h = CDebugOut::GetDebugWindow()->GetHWnd();
  EXPECT_EQ(Lines(h), (std::vector<std::string>{"a\n", "x=5", SJ("日本語")}));
  EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(CDebugWindowTest, OverlongLinesAreCutOnACharacterBoundary) {
  // 510 ASCII bytes, then a two-byte character that would straddle byte 511.
  std::string text(510, 'x');
  text += SJ("漢");
  text += "tail";
  CDebugOut::Out("%s", text.c_str());
  auto lines = Lines(CDebugOut::GetDebugWindow()->GetHWnd());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(510, 'x'));
}

TEST_F(CDebugWindowTest, LinesToAWindowTheUserClosedReturnAtOnce) {
  CDebugOut::Out("before");
  CDebugWindow* w = CDebugOut::GetDebugWindow();
  HWND h = w->GetHWnd();
  // The close box: the system command goes through the list box's default procedure.
  PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Its thread ends and takes the window along.
  for (int i = 0; i < 2000 && (w->IsRunning() || IsWindow(h)); ++i) Sleep(1);
  ASSERT_FALSE(w->IsRunning());
  ASSERT_FALSE(IsWindow(h));
  CDebugOut::Out("after");    // must not wait for a thread that will never answer
  EXPECT_EQ(CDebugOut::GetDebugWindow(), w);  // not reopened
}
