#include "engine/text/CFrameRateLayer.h"

#include "engine/foundation/CFrameRateTimer.h"
#include "platform/testing.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

using text_test::Box;
using text_test::Canvas;
using text_test::Colours;

namespace {

// Runs frames of a timer on the fake clock, each taking `workMs` before its wait.
void RunFrames(CFrameRateTimer& timer, int frames, DWORD workMs) {
  for (int i = 0; i < frames; ++i) {
    testing_hooks::AdvanceClock(workMs);
    timer.WaitNextFrame();
  }
}

struct FakeClock {
  FakeClock() { testing_hooks::UseFakeClock(1000); }
  ~FakeClock() { testing_hooks::UseRealClock(); }
};

TEST(CFrameRateLayerTest, PrintsTheMeasuredAndTheSetRateInGreen) {
  FakeClock clock;
  CFrameRateTimer timer;
  timer.SetFrameRate(30);
  CFrameRateLayer layer(&timer);
  EXPECT_TRUE(layer.IsEnable());
  EXPECT_EQ(layer.GetFont()->GetFontSize(), 25);
  EXPECT_EQ(layer.GetFont()->GetPitch(), 25);
  EXPECT_EQ(layer.GetFont()->GetColor(), 0x80C080u);
  EXPECT_EQ(layer.GetFont()->GetShadowColor(), 0x408040u);

  Canvas canvas(200, 60);
  layer.SetPos(4, 6);
  // Fewer than 16 timed frames: no measurement yet.
  RunFrames(timer, 10, 5);
  layer.OnDrawDC(canvas.dc());
  EXPECT_EQ(layer.GetFont()->GetText(), "FPS:0/30");
  // COLORREF 0x80C080 is red 0x80, green 0xC0, blue 0x80; the shadow 0x408040 likewise.
  EXPECT_EQ(Colours(canvas.plane()), (std::set<DWORD>{0u, 0x0080C080u, 0x00408040u}));
  const RECT ink = Box(canvas.plane(), [](DWORD v) { return v != 0; });
  EXPECT_GE(ink.left, 4);
  EXPECT_GE(ink.top, 6);

  RunFrames(timer, 40, 5);
  layer.OnDrawDC(canvas.dc());
  EXPECT_EQ(layer.GetFont()->GetText(), "FPS:30/30");
  layer.SetShowSkipFrame(true);
  layer.OnDrawDC(canvas.dc());
  EXPECT_EQ(layer.GetFont()->GetText(), "FPS:30/30(SkipFrame 0)");
}

TEST(CFrameRateLayerTest, TheMeasuredRateNeverShowsAboveTheSetOne) {
  FakeClock clock;
  CFrameRateTimer timer;
  // Unpaced: the loop measures 100 frames a second, and the set rate of 0 caps what is shown.
  timer.SetFrameRate(0);
  RunFrames(timer, 40, 10);
  ASSERT_EQ(timer.GetMeasuredFrameRate(), 100u);
  CFrameRateLayer layer(&timer);
  Canvas canvas(200, 60);
  layer.OnDrawDC(canvas.dc());
  EXPECT_EQ(layer.GetFont()->GetText(), "FPS:0/0");
  // A layer without a timer draws nothing.
  CFrameRateLayer idle(nullptr);
  Canvas other(50, 50);
  idle.OnDrawDC(other.dc());
  EXPECT_EQ(Colours(other.plane()), std::set<DWORD>{0u});
}

}  // namespace
