/*
 * Tests a per-frame mouse sampler. Button messages passed to HookProc change a live state, and
 * each Update takes a sample of it; the pushed and released edges come from that sample. While the
 * guard is on, the guarded queries (IsLPushed, IsLReleased) report no edge, but the unguarded
 * GetButtonPushed and GetButtonReleased still do. Further tests check that a click pressed and let
 * go within one frame is still seen, that GetInfo gives the buttons as a mask, and that
 * CMouseInput takes the button flags from mouse-move messages.
 */
#include "engine/foundation/CFrameMouse.h"
#include "platform/winuser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each test runs with the temporary directory as its working directory, for as long as the fixture
// lives.
class CFrameMouseTest : public ::testing::Test {
 protected:
  // The button state comes from the window's messages.
  void Left(CMouseInput& m, bool down) { m.HookProc(nullptr, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0); }
  void Right(CMouseInput& m, bool down) { m.HookProc(nullptr, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, 0); }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
};

// One row of expectations, checked after one Update; leftDown is both the left-button message sent
// before that update and the expected IsLButton.
struct GuardStep {
  bool leftDown;    // state before this update
  bool pushed;      // GetButtonPushed left (no guard)
  bool lPushed;     // IsLPushed (guarded)
  bool released;    // GetButtonReleased left
  bool lReleased;   // IsLReleased
  bool inGuard;
};

// For each step, sends one left-button message, updates, and compares all five queries plus
// IsLButton; a failure names the case and the 1-based update number.
void RunSteps(CFrameMouse& mouse, const std::vector<GuardStep>& steps, const char* name) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const GuardStep& s = steps[i];
    mouse.HookProc(nullptr, s.leftDown ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0);
    // ASSERT stops the case at the first failed update, because every later row depends on the
    // samples taken before it.
    ASSERT_EQ(mouse.Update(), 0);
    bool left = false, right = false;
    mouse.GetButtonPushed(&left, &right);
    EXPECT_EQ(left, s.pushed) << name << " update " << i + 1;
    EXPECT_EQ(mouse.IsLPushed(), s.lPushed) << name << " update " << i + 1;
    EXPECT_EQ(mouse.GetButtonReleased(&left, &right), s.released) << name << " update " << i + 1;
    EXPECT_EQ(mouse.IsLReleased(), s.lReleased) << name << " update " << i + 1;
    EXPECT_EQ(mouse.IsInGuard(), s.inGuard) << name << " update " << i + 1;
    EXPECT_EQ(mouse.IsLButton(), s.leftDown) << name << " update " << i + 1;
  }
}

TEST_F(CFrameMouseTest, NoGuardedEdgeBeforeTheSecondUpdate) {
  {
    CFrameMouse mouse;
    mouse.SetNoOutsideCheck(true);
    // Before any Update the mouse is in guard, and the guarded query reports no push.
    EXPECT_TRUE(mouse.IsInGuard());
    EXPECT_FALSE(mouse.IsLPushed());
    // Held when the game starts: seen at once by the unguarded query, never by the guarded one.
    RunSteps(mouse,
             {{true, true, false, false, false, true},
              {true, false, false, false, false, false},
              {false, false, false, true, true, false},
              {true, true, true, false, false, false}},
             "held at start");
  }
  {
    // Trace: update 1 samples the button up while still in guard; update 2 samples the press after
    // the guard has ended, so both queries see the edge; update 3 sees it held, with no edge.
    CFrameMouse mouse;
    mouse.SetNoOutsideCheck(true);
    RunSteps(mouse,
             {{false, false, false, false, false, true},
              {true, true, true, false, false, false},
              {true, false, false, false, false, false}},
             "pressed at the second update");
  }
  {
    CFrameMouse mouse;
    mouse.SetNoOutsideCheck(true);
    mouse.Update();
    mouse.Update();
    // Two updates end the first guard; SetGuardCount(2) starts it again, so the next update is in
    // guard and only the unguarded query sees the press, and one update later the guard is over.
    mouse.SetGuardCount(2);
    RunSteps(mouse,
             {{true, true, false, false, false, true},
              {false, false, false, true, true, false},
              {true, true, true, false, false, false}},
             "guard set again");
  }
}

TEST_F(CFrameMouseTest, AClickPressedAndLetGoWithinOneFrameIsStillSeen) {
  CFrameMouse mouse;
  mouse.SetNoOutsideCheck(true);
  // Two updates first, so the guard is over before the click.
  mouse.Update();
  mouse.Update();
  Left(mouse, true);
  Left(mouse, false);
  Right(mouse, true);
  Right(mouse, false);
  // Down and up both arrive before this update, yet it reports the push of both buttons.
  mouse.Update();
  EXPECT_TRUE(mouse.IsLPushed());
  EXPECT_TRUE(mouse.IsRPushed());
  // The release follows one update after the push, and by the third update both edges are gone.
  mouse.Update();
  EXPECT_FALSE(mouse.IsLButton());
  EXPECT_TRUE(mouse.IsLReleased());
  EXPECT_TRUE(mouse.IsRReleased());
  mouse.Update();
  EXPECT_FALSE(mouse.IsLPushed());
  EXPECT_FALSE(mouse.IsLReleased());
}

TEST_F(CFrameMouseTest, RightButtonAndInfoFollowTheSample) {
  CFrameMouse mouse;
  mouse.SetNoOutsideCheck(true);
  mouse.Update();
  Right(mouse, true);
  // Messages after the update do not change this frame's sample.
  EXPECT_FALSE(mouse.IsRButton());
  mouse.Update();
  EXPECT_TRUE(mouse.IsRButton());
  EXPECT_TRUE(mouse.IsRPushed());
  int x, y, buttons;
  mouse.GetInfo(&x, &y, &buttons);
  // The mask is 1 with only the right button down and 3 with both down, so going by these values
  // right counts 1 and left counts 2.
  EXPECT_EQ(buttons, 1);
  Left(mouse, true);
  mouse.Update();
  mouse.GetInfo(&x, &y, &buttons);
  EXPECT_EQ(buttons, 3);
  // Right has been down over two samples, so it shows no new push.
  EXPECT_FALSE(mouse.IsRPushed());
  // Clears the sampled buttons, so the next Update sees both held buttons as fresh pushes.
  mouse.ResetButtonPushed();
  EXPECT_FALSE(mouse.IsRButton());
  EXPECT_FALSE(mouse.IsLButton());
  mouse.Update();
  EXPECT_TRUE(mouse.IsLPushed());  // both still down: edges again after the reset
  EXPECT_TRUE(mouse.IsRPushed());
}

// A bare CMouseInput, with no frames: HookProc changes the state at once, and GetButtonPushed
// reports an edge once and then clears it.
TEST_F(CFrameMouseTest, MouseMoveCarriesTheButtonFlags) {
  CMouseInput mouse;
  mouse.HookProc(nullptr, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 0);
  EXPECT_TRUE(mouse.IsLButton());
  EXPECT_TRUE(mouse.IsRButton());
  bool left, right;
  mouse.GetButtonPushed(&left, &right);
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
  mouse.GetButtonPushed(&left, &right);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
  // A move with no flags returns 0 and lets go of both buttons.
  EXPECT_EQ(mouse.HookProc(nullptr, WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_FALSE(mouse.IsLButton());
  EXPECT_FALSE(mouse.IsRButton());
}

}  // namespace
