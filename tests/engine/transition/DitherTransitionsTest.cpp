#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<std::pair<int, int>> Corners(const std::vector<BlitCall>& calls) {
  std::set<std::pair<int, int>> out;
  for (const auto& c : calls) out.insert({c.srcRect->left, c.srcRect->top});
  return out;
}

TEST(DitherTransitionsTest, LevelZeroShowsOneCellOfEachPattern) {
  TransitionRun run;
  run.w = 9;
  run.h = 6;
  for (int phase : {1, 15}) {
    EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {4, 0}, {8, 0}, {0, 4}, {4, 4}, {8, 4}}),
              Corners(run.Calls(46, phase)));
    EXPECT_EQ((std::set<std::pair<int, int>>{{1, 1}, {5, 1}, {1, 5}, {5, 5}}),
              Corners(run.Calls(47, phase)));
  }
}

TEST(DitherTransitionsTest, BlocksOfTwoAtLevelFour) {
  TransitionRun run;
  run.w = 16;
  run.h = 8;
  // Pattern cells 0 to 4 of the spiral: the whole first pattern row and column 3 of row 1.
  const auto calls = run.Calls(48, 64);
  EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0},
                                           {14, 0}, {6, 2}, {14, 2}}),
            Corners(calls));
  for (const auto& c : calls) {
    EXPECT_EQ(2, c.srcRect->right - c.srcRect->left);
    EXPECT_EQ(c.srcRect->left, c.x);
  }
}

TEST(DitherTransitionsTest, EveryTileGainsOneBlockPerLevel) {
  TransitionRun run;
  for (int n = 46; n <= 53; ++n) {
    const int block = 1 << ((n - 46) / 2);
    run.w = 8 * block;  // two whole tiles across, one down
    run.h = 4 * block;
    for (int level = 0; level < 16; ++level)
      EXPECT_EQ(2u * (level + 1), run.Calls(n, level * 16 + 5).size()) << n << " level " << level;
  }
  // A width that is not a multiple of the block cuts the last column.
  run.w = 10;
  run.h = 8;
  const auto calls = run.Calls(53, 255);
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("Opaque (8,0,10,8)@8,0", calls[1].Summary());
}

}  // namespace
