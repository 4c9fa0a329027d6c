/*
 * Tests FatalErrorBox by replacing the message box with a handler that records what it is given
 * and answers IDOK. The handler also records the cursor show count while the box is up. One test
 * calls the box inside a running TestApp that has hidden the cursor, and the other calls it with
 * no application. Each test removes the handler before checking the results.
 */
#include "engine/foundation/FatalErrorBox.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "tests/engine/foundation/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Box {
  std::string text, caption;
  UINT type = 0;
  HWND owner = nullptr;
  // -100 shows that the handler never ran.
  int cursorCountDuring = -100;
  int calls = 0;
};

void Answer(Box& box) {
  testing_hooks::SetMessageBoxHandler(
      [&box](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        box.owner = owner;
        box.text = text;
        box.caption = caption;
        box.type = type;
        box.cursorCountDuring = testing_hooks::CursorShowCount();
        ++box.calls;
        return IDOK;
      });
}

}  // namespace

TEST(FatalErrorBoxTest, ShowsTheCursorForTheBoxAndHidesItAgain) {
  Box box;
  Answer(box);
  frame_test::TestApp app;
  int after = 0, start = 0;
  bool shownAfter = true;
  app.body = [&](frame_test::TestApp& a) {
    start = testing_hooks::CursorShowCount();
    a.GetWindow()->ShowCursor(false);  // the game hides the system cursor
    FatalErrorBox(SJ("エラー"), SJ("画面を初期化できません"));
    after = testing_hooks::CursorShowCount();
    shownAfter = a.GetWindow()->IsCursorShown();
    a.GetWindow()->ShowCursor(true);
    EXPECT_EQ(box.owner, a.GetHWnd());
    return 0;
  };
  ASSERT_EQ(app.Run(), 0);
  // The handler holds box by reference, so it is cleared before box goes out of scope.
  testing_hooks::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(box.calls, 1);
  EXPECT_EQ(box.caption, SJ("エラー"));
  EXPECT_EQ(box.text, SJ("画面を初期化できません"));
  EXPECT_EQ(box.type, (UINT)(MB_SETFOREGROUND | MB_SYSTEMMODAL));
  // While the box is open, the count is back at its starting level. Afterwards it is one lower
  // again, matching the ShowCursor(false) done before the call.
  EXPECT_EQ(box.cursorCountDuring, start);
  EXPECT_EQ(after, start - 1);
  EXPECT_FALSE(shownAfter);
}

TEST(FatalErrorBoxTest, WithoutAnApplicationTheBoxHasNoOwner) {
  Box box;
  Answer(box);
  const int start = testing_hooks::CursorShowCount();
  FatalErrorBox("c", "t");
  testing_hooks::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(box.calls, 1);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(testing_hooks::CursorShowCount(), start);
}
