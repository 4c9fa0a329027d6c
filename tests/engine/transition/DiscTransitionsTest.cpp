#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(DiscTransitionsTest, HalfDiscFromTheTopEdge) {
  TransitionRun run;
  run.x = 5;
  EXPECT_EQ((Lines{"Opaque (318,0,322,1)@323,0", "Opaque (319,1,322,2)@324,1"}), run.Summaries(28, 1));
  // At 255 (radius 574) the rows below the source draw nothing.
  const auto calls = run.Calls(28, 255);
  EXPECT_EQ(480u, calls.size());
  EXPECT_EQ("Opaque (0,0,640,1)@5,0", calls[0].Summary());
}

TEST(DiscTransitionsTest, HalfDiscFromTheBottomStartsBelowTheSource) {
  TransitionRun run;
  // Row 480 (f = 0) draws nothing; row 479 has the chord of f = 1.
  EXPECT_EQ((Lines{"Opaque (319,479,322,480)@319,479"}), run.Summaries(29, 1));
}

TEST(DiscTransitionsTest, HalfDiscsFromTheSidesUseHalfChords) {
  TransitionRun run;
  // D = 1367; at 128 the radius is 341: rows -101 to 580, those from 480 on draw nothing and
  // those above the source are all row 0.
  const auto left = run.Calls(30, 128);
  ASSERT_EQ(581u, left.size());
  EXPECT_EQ("Opaque (0,0,18,1)@0,0", left[0].Summary());
  EXPECT_EQ("Opaque (0,240,341,241)@0,240", left[341].Summary());
  const auto right = run.Calls(31, 128);
  ASSERT_EQ(581u, right.size());
  EXPECT_EQ("Opaque (299,240,640,241)@299,240", right[341].Summary());
}

TEST(DiscTransitionsTest, DiscFromTheCentre) {
  TransitionRun run;
  const auto calls = run.Calls(32, 128);
  // Rows -40 to 519: the chord of -40 is empty, those from 480 on draw nothing, and those
  // above the source are all row 0.
  ASSERT_EQ(519u, calls.size());
  EXPECT_EQ("Opaque (297,0,344,1)@297,0", calls[0].Summary());
  EXPECT_EQ(0, calls[39].srcRect->top);
  EXPECT_EQ(1, calls[40].srcRect->top);
  EXPECT_EQ("Opaque (40,240,600,241)@40,240", calls[279].Summary());
  // Too small a diameter draws nothing.
  run.w = 3;
  run.h = 3;
  for (int n = 28; n <= 32; ++n) EXPECT_TRUE(run.Calls(n, 80).empty()) << n;
}

}  // namespace
