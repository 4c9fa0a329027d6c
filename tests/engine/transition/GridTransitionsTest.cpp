/*
 * Tests the line, grid and diagonal transitions through the recording support: which whole lines
 * or cells of the source are copied at each level, that every tile lands at its own place, and how
 * edges cut the last cells. Each case compares the first coordinate of every call in order, so the
 * drawing order is checked as well as the set.
 */
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Lines = std::vector<std::string>;

// The first source coordinate of every tile along x (columns) or y (rows).
std::vector<int> Starts(const std::vector<BlitCall>& calls, bool columns) {
  // Calls keep their order here, so a comparison with this list also checks the order they were
  // made in.
  std::vector<int> out;
  for (const auto& c : calls) out.push_back(columns ? c.srcRect->left : c.srcRect->top);
  return out;
}

TEST(GridTransitionsTest, BlindsOpenOneLinePerLevel) {
  TransitionRun run;
  run.w = 20;
  run.h = 20;
  struct Case {
    int number, phase;
    bool columns;
    std::vector<int> lines;
  } cases[] = {
      {36, 1, true, {0, 8, 16}},
      {36, 31, true, {0, 8, 16}},
      {36, 32, true, {0, 1, 8, 9, 16, 17}},
      {37, 31, true, {7, 15}},
      {38, 16, true, {0, 1, 16, 17}},
      {39, 1, true, {15}},
      {40, 1, false, {0, 8, 16}},
      {41, 40, false, {6, 7, 14, 15}},
      {42, 15, false, {0, 16}},
      {43, 250, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const Case& c : cases) {
    const auto calls = run.Calls(c.number, c.phase);
    EXPECT_EQ(c.lines, Starts(calls, c.columns)) << c.number << " at " << c.phase;
    for (const auto& call : calls) {  // whole lines at their own place
      EXPECT_EQ(call.srcRect->left, call.x);
      EXPECT_EQ(call.srcRect->top, call.y);
      EXPECT_EQ(c.columns ? 20 : 1, call.srcRect->bottom - call.srcRect->top);
    }
  }
  // Every column 0 to 19 is shown by phase 224.
  std::vector<int> all(20);
  for (int i = 0; i < 20; ++i) all[i] = i;
  EXPECT_EQ(all, Starts(run.Calls(36, 224), true));
}

// On 6 x 5, cells of 4 show a 3 x 3 corner at 255, cut to (4,0,6,3) and (0,4,3,5) by the edges; 34
// at 64 shows a single 2 x 2 corner and 35 at 200 the whole source.
TEST(GridTransitionsTest, GridSquaresShowTheCornerOfEachCell) {
  TransitionRun run;
  run.w = 6;
  run.h = 5;
  EXPECT_TRUE(run.Calls(33, 63).empty());  // level 0: empty squares
  EXPECT_EQ((Lines{"Opaque (0,0,3,3)@0,0", "Opaque (4,0,6,3)@4,0", "Opaque (0,4,3,5)@0,4",
                   "Opaque (4,4,6,5)@4,4"}),
            run.Summaries(33, 255));
  EXPECT_EQ((Lines{"Opaque (0,0,2,2)@0,0"}), run.Summaries(34, 64));
  EXPECT_EQ((Lines{"Opaque (0,0,6,5)@0,0"}), run.Summaries(35, 200));
}

TEST(GridTransitionsTest, DiagonalBlindsShiftEachRow) {
  TransitionRun run;
  run.w = 20;
  run.h = 8;
  // Each call's columns are gathered by its top row, so this assumes row tiles of one line.
  const auto calls = run.Calls(44, 100);  // level 3
  std::vector<std::vector<int>> columns(8);
  for (const auto& c : calls)
    for (int x = c.srcRect->left; x < c.srcRect->right; ++x) columns[c.srcRect->top].push_back(x);
  // Row 0 shows columns 0 to 2 of each group of 8; row 1 is shifted left by one, bringing in 7 and
  // 15.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 8, 9, 10, 16, 17, 18}), columns[0]);
  EXPECT_EQ((std::vector<int>{0, 1, 7, 8, 9, 15, 16, 17}), columns[1]);
  EXPECT_EQ(columns[0], columns[7]);

  run.w = 64;
  run.h = 30;
  std::vector<int> shown(30);
  // For 45 at 255, no row loses more than 15 of the 60 counted, and row 0 loses none.
  for (const auto& c : run.Calls(45, 255)) shown[c.srcRect->top] += c.srcRect->right - c.srcRect->left;
  for (int y = 0; y < 30; ++y) EXPECT_GE(shown[y], 60 - 15) << y;  // 15 of every 16
  EXPECT_EQ(60, shown[0]);
}

}  // namespace
