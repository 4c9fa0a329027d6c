#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(RisingBlockTransitionsTest, CellsRiseFromTheirBottomEdgeFromARandomStart) {
  TransitionRun run;
  run.w = 8;
  run.h = 8;
  run.x = 100;
  run.y = 200;
  // The cell (0, 0) has the table byte 38: v = p + 19.
  EXPECT_TRUE(run.Calls(65, 124).empty());
  EXPECT_EQ((Lines{"Opaque (0,0,8,1)@100,207"}), run.Summaries(65, 125));
  EXPECT_EQ((Lines{"Opaque (0,0,8,5)@100,203"}), run.Summaries(65, 200));
  EXPECT_EQ((Lines{"Opaque (0,0,8,8)@100,200"}), run.Summaries(65, 255));
  // Cells of 16: v = p + 19, l = (v >> 3) - 16, visible from phase 117.
  run.w = 16;
  run.h = 16;
  EXPECT_TRUE(run.Calls(66, 116).empty());
  EXPECT_EQ((Lines{"Opaque (0,0,16,1)@100,215"}), run.Summaries(66, 117));
}

TEST(RisingBlockTransitionsTest, CellsCutAtTheSourceEdgesUseTheirOwnTableBytes) {
  TransitionRun run;
  run.w = 20;  // cells at x = 0, 8, 16 (the last 4 wide)
  run.h = 3;   // one row of cells, 3 high
  const auto calls = run.Calls(65, 255);
  // Table bytes 38, 39, 246 give l = 8, 8, 8 + (255 + 123 >> 4) - 8 = capped at 8.
  EXPECT_EQ((Lines{"Opaque (0,0,8,3)@0,0", "Opaque (8,0,16,3)@8,0", "Opaque (16,0,20,3)@16,0"}),
            run.Summaries(65, 255));
}

TEST(RisingBlockTransitionsTest, JitteredBlocksSettleAsThePhaseGrows) {
  TransitionRun run;
  run.w = 4;
  run.h = 4;
  run.x = 50;
  run.y = 60;
  // The block (0, 0) reads the table byte 38 for both offsets.
  EXPECT_EQ((Lines{"Opaque (0,0,4,4)@-40,-30"}), run.Summaries(67, 1));
  EXPECT_EQ((Lines{"Opaque (0,0,4,4)@49,59"}), run.Summaries(67, 128));
  EXPECT_EQ((Lines{"Opaque (0,0,4,4)@38,64"}), run.Summaries(68, 1));
  // At 255 the sideways offset (-90 >> 11) still floors to -1.
  EXPECT_EQ((Lines{"Opaque (0,0,4,4)@49,60"}), run.Summaries(68, 255));
  // 67 at 255: only blocks whose table byte is 0 are off, by one pixel.
  run.w = 256;
  run.h = 256;
  for (const auto& c : run.Calls(67, 255)) {
    EXPECT_LE(std::abs(c.x - 50 - c.srcRect->left), 1);
    EXPECT_LE(std::abs(c.y - 60 - c.srcRect->top), 1);
  }
}

}  // namespace
