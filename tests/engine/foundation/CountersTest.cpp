/*
 * Checks two counters by the sequences they produce. Trace drives a CStepCounter through a given
 * number of Inc or IncSaturate calls and writes each value with its lap and cycle marks, so a
 * whole run compares as one string. Each CStepCounter case calls Set, writes public fields
 * directly, and then calls Reset or Inc. The CBoundedCounter cases skip setup calls and write
 * every field, including the current value, before calling Inc in one direction.
 */
#include "engine/foundation/CBoundedCounter.h"
#include "engine/foundation/CStepCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One call's outcome: value, and "L"/"C" when lap/cycle are set.
std::string Trace(CStepCounter& c, int calls, bool saturate = false) {
  std::string out;
  for (int i = 0; i < calls; ++i) {
    // The marks are read after each call, so a lap and a cycle on the same call show as "LC" after
    // that value.
    saturate ? c.IncSaturate() : c.Inc();
    out += std::to_string(c.Get());
    if (c.IsLap()) out += "L";
    if (c.IsCycle()) out += "C";
    out += " ";
  }
  return out;
}

struct StepCase {
  const char* name;
  int start, end, step;
  bool roundTrip;
  bool saturate;
  int calls;
  const char* expected;
};

}  // namespace

TEST(CStepCounter, SequencesByMode) {
  const StepCase cases[] = {
      {"wraps before end", 0, 4, 1, false, false, 6, "1 2 3 0L 1 2 "},
      {"step past end wraps", 0, 10, 4, false, false, 4, "4 8 0L 4 "},
      {"round trip", 0, 4, 1, true, false, 10, "1 2 3 4L 3 2 1 0LC 1 2 "},
      {"negative step holds two calls", 0, 4, -2, true, false, 10, "0 1 1 2 2 3 3 4L 4L 3 "},
      {"zero step never moves", 0, 4, 0, true, false, 5, "0 0 0 0 0 "},
      {"saturate", 0, 5, 2, false, true, 4, "2 4 5L 5L "},
  };
  // Each case uses a fresh counter, so nothing carries over between cases. In "wraps before end",
  // 0..4 by 1 gives 1 2 3 and then 0L: the end value itself is never shown. In "round trip", the
  // end is shown with L, and the return to 0 shows LC.
  for (const StepCase& c : cases) {
    CStepCounter counter;
    counter.Set(c.start, c.end, c.step);
    counter.m_bRoundTrip = c.roundTrip;
    // Reset comes after m_bRoundTrip is set, so every case starts from its start value with its
    // mode in place.
    counter.Reset();
    EXPECT_EQ(Trace(counter, c.calls, c.saturate), c.expected) << c.name;
  }
}

TEST(CStepCounter, NearIntMaxLapsInsteadOfOverflowing) {
  CStepCounter counter;  // 0 .. INT_MAX by 1
  counter.Set(0, INT_MAX, 1000);
  // Adding 1000 to INT_MAX - 10 would overflow an int. Inc must lap to 0 instead, and IncSaturate
  // must stop at INT_MAX.
  counter.m_nCurrent = INT_MAX - 10;
  counter.Inc();
  EXPECT_EQ(counter.Get(), 0);
  EXPECT_TRUE(counter.IsLap());

  counter.m_nCurrent = INT_MAX - 10;
  counter.IncSaturate();
  EXPECT_EQ(counter.Get(), INT_MAX);

  // This runs backward from INT_MIN + 5 with a step of INT_MAX. A plain subtraction would go below
  // INT_MIN, so the value is held at INT_MIN and marked as a lap.
  counter.Set(INT_MIN, 0, INT_MAX);
  counter.m_bBackward = true;
  counter.m_nCurrent = INT_MIN + 5;
  counter.IncSaturate();
  EXPECT_EQ(counter.Get(), INT_MIN);
  EXPECT_TRUE(counter.IsLap());

  counter.Set(0, 4, INT_MIN);  // one move every 2^31 calls: just never overflows
  counter.m_bBackward = false;
  counter.Reset();
  for (int i = 0; i < 1000; ++i) counter.Inc();
  EXPECT_EQ(counter.Get(), 0);
}

TEST(CStepCounter, ResetUsesInitialValueAndShortenedStepStillMoves) {
  CStepCounter counter;
  counter.Set(0, 10, 1);
  counter.m_bUseInitial = true;
  counter.m_nInitial = 7;
  counter.Reset();
  EXPECT_EQ(counter.Get(), 7);
  counter.Inc();
  EXPECT_EQ(counter.Get(), 8);

  // With step -5, the three calls below stay at 8. Per the next comment, the count has already
  // passed the new period of 2.
  counter.SetStep(-5);
  for (int i = 0; i < 3; ++i) counter.Inc();
  counter.SetStep(-2);  // count already past the new period
  // The first call after the change moves 8 to 9, and the next call holds. The third call would
  // reach the end value 10, so it wraps to 0 and laps.
  counter.Inc();
  EXPECT_EQ(counter.Get(), 9);
  counter.Inc();
  EXPECT_EQ(counter.Get(), 9);
  counter.Inc();
  EXPECT_EQ(counter.Get(), 0);
  EXPECT_TRUE(counter.IsLap());
}

TEST(CBoundedCounter, MovesTowardEitherBoundAndStops) {
  struct Case {
    const char* name;
    int start, end, step;
    bool toEnd;
    int from;
    std::vector<int> expected;
  };
  // With reversed bounds 10..0 and step 3 from 5, moving toward the end gives 2 and then 0, and
  // stays at 0. Moving toward the start gives 8 and then 10, and stays at 10.
  const Case cases[] = {
      {"reversed bounds toward end", 10, 0, 3, true, 5, {2, 0, 0}},
      {"reversed bounds toward start", 10, 0, 3, false, 5, {8, 10, 10}},
      {"step 0 moves every call", 0, 3, 0, true, 1, {2, 3, 3}},
      {"step -2 every second call", 0, 10, -2, true, 0, {0, 1, 1, 2}},
      {"step -2 downward", 0, 10, -2, false, 5, {5, 4, 4, 3}},
      {"clamped at INT_MAX", 0, INT_MAX, INT_MAX, true, INT_MAX - 1, {INT_MAX}},
      {"clamped at INT_MIN", INT_MIN, 0, INT_MAX, false, INT_MIN + 1, {INT_MIN}},
  };
  for (const Case& c : cases) {
    CBoundedCounter counter;
    counter.m_nStart = c.start;
    counter.m_nEnd = c.end;
    counter.m_nStep = c.step;
    counter.m_nCurrent = c.from;
    std::vector<int> got;
    // The counter is advanced once per expected value, so the vector length sets the number of
    // calls.
    for (size_t i = 0; i < c.expected.size(); ++i) {
      counter.Inc(c.toEnd);
      got.push_back(counter.Get());
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}
