/*
 * Checks the wave effects 24 to 27 on a 4x300 source. At phase 1 each row is its own tile at y
 * plus the row, shifted sideways by a cosine of the row; at phase 255 every row lands back at x.
 */
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveTransitionsTest, RowsFollowTheCosineWave) {
  TransitionRun run;
  run.w = 4;
  run.h = 300;
  run.x = 1000;
  run.y = 7;
  struct Case {
    int number, row, x;
  } cases[] = {
      {24, 0, 1508}, {24, 128, 1000}, {24, 256, 492}, {25, 0, 492},  {25, 256, 1508},
      {26, 0, 1254}, {26, 32, 746},   {26, 64, 1254}, {26, 16, 1000}, {27, 0, 746},
      {27, 32, 1254},
  };
  // For example, effect 24 shifts row 0 by +508, row 128 by 0 and row 256 by -508 from x = 1000.
  for (const Case& c : cases) {
    const auto calls = run.Calls(c.number, 1);
    ASSERT_EQ(300u, calls.size());
    EXPECT_EQ(c.x, calls[c.row].x) << c.number << " row " << c.row;
    EXPECT_EQ(7 + c.row, calls[c.row].y);
    EXPECT_EQ(c.row, calls[c.row].srcRect->top);
  }
  // A negative shift is floored: row 129 of 24 at phase 1 has cos < 0, a fraction of a pixel.
  EXPECT_EQ(1000 - 7, run.Calls(24, 1)[129].x);
  for (int n : {24, 25, 26, 27})
    for (const auto& c : run.Calls(n, 255)) EXPECT_EQ(1000, c.x) << n;
}

}  // namespace
