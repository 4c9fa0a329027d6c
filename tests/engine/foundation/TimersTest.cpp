#include "engine/foundation/CElapsedTimer.h"
#include "engine/foundation/CFrameRateTimer.h"
#include "engine/foundation/TimeSource.h"
#include "platform/kernel.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeClock : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::SetTimerMinPeriod(1);
    QueryTimerResolution();
    testing_hooks::UseFakeClock(100000);
  }
  void TearDown() override {
    testing_hooks::UseRealClock();
    testing_hooks::SetTimerMinPeriod(1);
    QueryTimerResolution();
  }
  // Runs frames whose work takes workMs each; the sleeps they asked for.
  static std::vector<DWORD> Run(CFrameRateTimer& timer, int frames, DWORD workMs) {
    testing_hooks::TakeSleeps();
    for (int i = 0; i < frames; ++i) {
      testing_hooks::AdvanceClock(workMs);
      timer.WaitNextFrame();
    }
    return testing_hooks::TakeSleeps();
  }
};

}  // namespace

TEST_F(FakeClock, ElapsedTimerAcrossTheWrap) {
  testing_hooks::SetClock(0xFFFFFFF0u);
  CElapsedTimer timer;
  testing_hooks::AdvanceClock(0x30);
  EXPECT_EQ(timer.GetElapsed(), 0x30u);
  timer.Reset();
  EXPECT_EQ(timer.GetElapsed(), 0u);
}

TEST_F(FakeClock, SleepsAwayTheRestOfEachFrame) {
  CFrameRateTimer timer;
  EXPECT_EQ(timer.SetFrameRate(30), 2184533u);
  EXPECT_EQ(Run(timer, 7, 10), (std::vector<DWORD>{23, 23, 23, 24, 23, 23, 24}));
  EXPECT_EQ(timer.SetFrameRate(60), 1092266u);
  EXPECT_EQ(Run(timer, 9, 0), (std::vector<DWORD>{16, 17, 16, 17, 17, 16, 17, 17, 16}));
  timer.SetFrameRate(0);
  EXPECT_TRUE(Run(timer, 20, 5).empty());
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 200u);  // still recorded
}

TEST_F(FakeClock, LatenessIsMadeUpOrForgiven) {
  struct Case {
    DWORD late;                 // beyond the first 33 ms frame
    DWORD skipped;              // counted in that window
    std::vector<DWORD> after;   // sleep of the next frame (33 ms) when it does no work
  };
  const Case cases[] = {
      {1, 0, {32}},
      {20, 0, {13}},
      {98, 0, {}},
      {99, 1, {}},
      {249, 5, {}},  // made up over the next frames, four of them still 3 frames late
      {250, 0, {33}},
      {1000, 0, {33}},
  };
  for (const Case& c : cases) {
    CFrameRateTimer timer;
    timer.SetFrameRate(30);
    EXPECT_TRUE(Run(timer, 1, 33 + c.late).empty()) << c.late;
    EXPECT_EQ(Run(timer, 1, 0), c.after) << c.late;
    // The window of 30 frames closes on the 31st call.
    Run(timer, 28, 0);
    EXPECT_EQ(timer.GetSkippedFrames(), 0u) << c.late;
    Run(timer, 1, 0);
    EXPECT_EQ(timer.GetSkippedFrames(), c.skipped) << c.late;
    Run(timer, 30, 0);
    EXPECT_EQ(timer.GetSkippedFrames(), 0u) << c.late;
  }
}

TEST_F(FakeClock, MeasuredRateOverTheLast16Or32Frames) {
  CFrameRateTimer timer;
  timer.SetFrameRate(0);
  Run(timer, 15, 30);
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 0u);
  Run(timer, 1, 30);  // 15 intervals of 30 ms
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 33u);

  // 68 slow frames, then 32 fast ones: only the ring's 31 newest intervals count.
  timer.SetFrameRate(0);
  Run(timer, 68, 100);
  Run(timer, 32, 25);
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 40u);
  Run(timer, 1, 1000);
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 18u);  // 31 frames in 1000 + 30 * 25 ms

  timer.SetFrameRate(0);
  Run(timer, 16, 0);
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 0u);  // span 0

  timer.SetFrameRate(30);
  Run(timer, 40, 5);
  EXPECT_EQ(timer.GetMeasuredFrameRate(), 30u);
}

TEST_F(FakeClock, TimerPeriodIsBegunOnceAndEndedOnce) {
  testing_hooks::TakeTimerPeriodCalls();
  EndTimerResolution();  // without a begin: nothing
  EXPECT_EQ(BeginTimerResolution(), 1u);
  EXPECT_EQ(BeginTimerResolution(), 1u);
  EndTimerResolution();
  EndTimerResolution();
  testing_hooks::TimerPeriodCalls calls = testing_hooks::TakeTimerPeriodCalls();
  EXPECT_EQ(calls.begin, 1);
  EXPECT_EQ(calls.end, 1);

  // A coarse timer: the tick count is used and no period is requested.
  testing_hooks::SetTimerMinPeriod(15);
  EXPECT_EQ(BeginTimerResolution(), 1u);
  EXPECT_FALSE(TimerUsesMultimedia());
  EndTimerResolution();
  calls = testing_hooks::TakeTimerPeriodCalls();
  EXPECT_EQ(calls.begin, 0);
  EXPECT_EQ(calls.end, 0);
  testing_hooks::SetTimerMinPeriod(1);
  BeginTimerResolution();
  EXPECT_TRUE(TimerUsesMultimedia());
  EndTimerResolution();
}
