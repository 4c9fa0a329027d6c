/*
 * Checks CGameMouse's click guard and its playback mode by feeding button messages through
 * HookProc and sampling them with Update. Buttons and their edges are read from the last Update,
 * so each test sends a message and then polls. Under playback the plain queries answer from values
 * set by SetReplayButton and SetXY, while the Live queries still answer from the sample.
 */
#include "game/app/CGameMouse.h"
#include "platform/winuser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class CGameMouseTest : public ::testing::Test {
 protected:
  void SetUp() override { mouse.SetNoOutsideCheck(true); }
  // Delivers a button message as the window hook would receive it, with no window and zero
  // parameters; it shows only after the next Update.
  void Left(bool down) { mouse.HookProc(nullptr, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0); }
  void Right(bool down) { mouse.HookProc(nullptr, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, 0); }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
  CGameMouse mouse;
};

// A scene sets the guard during its frame, after that frame's sample: that frame and the
// next 14 report no click.
TEST_F(CGameMouseTest, GuardOfFifteenHidesClicksForFifteenFrames) {
  mouse.Update();
  Left(true);
  mouse.Update();
  ASSERT_TRUE(mouse.IsLPushed());
  mouse.SetGuardCount(15);
  EXPECT_FALSE(mouse.IsLPushed());
  for (int frame = 2; frame <= 15; ++frame) {
    // Even frames press and odd frames release, so every poll carries an edge yet none is
    // reported; frame 15 is odd, which leaves the button up so the press below is a fresh edge.
    Left(frame % 2 == 0);  // up again by frame 15
    mouse.Update();
    EXPECT_FALSE(mouse.IsLPushed()) << "frame " << frame;
    EXPECT_FALSE(mouse.IsLReleased()) << "frame " << frame;
  }
  Left(true);
  mouse.Update();
  // Frame 16 is past the guard, so its press is reported.
  EXPECT_FALSE(mouse.IsInGuard());
  EXPECT_TRUE(mouse.IsLPushed());
}

TEST_F(CGameMouseTest, PlaybackAnswersFromStoredValuesAndLiveQueriesFromTheSample) {
  mouse.Update();
  Right(true);
  mouse.Update();
  mouse.SetReplay(true);
  EXPECT_EQ(mouse.SetReplayButton(true, false), 0);
  EXPECT_EQ(mouse.SetXY(123, 45), 0);
  int x = 0, y = 0;
  EXPECT_EQ(mouse.GetXY(&x, &y), 0);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  // The plain queries follow the stored left-only buttons, not the sampled right press.
  EXPECT_TRUE(mouse.IsLButton());
  EXPECT_FALSE(mouse.IsRButton());
  bool left = false, right = true;
  mouse.GetButtonPushed(&left, &right);
  EXPECT_TRUE(left);
  EXPECT_FALSE(right);
  EXPECT_FALSE(mouse.IsLButtonLive());
  EXPECT_TRUE(mouse.IsRButtonLive());

  // ResetButtonState clears the stored buttons and the sampled ones alike.
  mouse.ResetButtonState();
  EXPECT_FALSE(mouse.IsLButton());
  EXPECT_FALSE(mouse.IsRButtonLive());

  mouse.SetReplay(false);
  // Without playback the sampled right press no longer shows, because the reset above cleared it.
  mouse.GetButtonPushed(&left, &right);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
}

TEST_F(CGameMouseTest, ResetThroughTheFrameMouseAlsoClearsPlaybackButtons) {
  mouse.SetReplay(true);
  mouse.SetReplayButton(true, true);
  CFrameMouse& base = mouse;
  // Called through the CFrameMouse reference, the reset still clears the buttons stored for
  // playback.
  base.ResetButtonPushed();
  EXPECT_FALSE(mouse.IsLButton());
  EXPECT_FALSE(mouse.IsRButton());
}

TEST_F(CGameMouseTest, SampledButtonsAndEdgesWithoutPlayback) {
  // Two empty polls, so the press below is the only edge.
  mouse.Update();
  mouse.Update();
  Left(true);
  mouse.Update();
  EXPECT_TRUE(mouse.IsLButton());
  EXPECT_TRUE(mouse.IsLPushed());
  bool left = false, right = false;
  mouse.GetButtonPushed(&left, &right);
  EXPECT_TRUE(left);
  EXPECT_FALSE(right);
  // Cleared for the later readers of this frame.
  mouse.ResetButtonState();
  EXPECT_FALSE(mouse.IsLButton());
  mouse.GetButtonPushed(&left, &right);
  EXPECT_FALSE(left);
}

}  // namespace
