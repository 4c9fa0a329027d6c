#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(MirrorTransitionsTest, MirrorsDrawEachLineAtTheMirroredPlaceAtAnyPhase) {
  TransitionRun run;
  run.w = 3;
  run.h = 2;
  run.x = 10;
  run.y = 20;
  const Lines columns = {"Opaque (0,0,1,2)@12,20", "Opaque (1,0,2,2)@11,20",
                         "Opaque (2,0,3,2)@10,20"};
  const Lines rows = {"Opaque (0,0,3,1)@10,21", "Opaque (0,1,3,2)@10,20"};
  for (int phase : {1, 128, 255}) {
    EXPECT_EQ(columns, run.Summaries(0, phase));
    EXPECT_EQ(columns, run.Summaries(1, phase));
    EXPECT_EQ(rows, run.Summaries(2, phase));
  }
  EXPECT_EQ(Lines{"Opaque all@10,20"}, run.Summaries(0, 256));
}

TEST(MirrorTransitionsTest, BulgeStretchesTheMiddleLineMost) {
  TransitionRun run;
  run.x = 100;
  run.y = 50;
  const auto rows = run.Calls(3, 128);
  ASSERT_EQ(480u, rows.size());
  // Row 0: a = 0, twice the sine is 0, the row keeps its width and place.
  EXPECT_EQ("Opaque (0,0,640,1)@100,50 size 640,1", rows[0].Summary());
  // Row 240: a = 128, f = 2.
  EXPECT_EQ("Opaque (0,240,640,241)@-220,290 size 1280,1", rows[240].Summary());

  const auto columns = run.Calls(4, 128);
  ASSERT_EQ(640u, columns.size());
  EXPECT_EQ("Opaque (0,0,1,480)@100,50 size 1,480", columns[0].Summary());
  EXPECT_EQ("Opaque (320,0,321,480)@420,-190 size 1,960", columns[320].Summary());

  // At phase 1 the middle row is nearly three times as wide; at 255 within a few pixels.
  EXPECT_EQ(1915, run.Calls(3, 1)[240].size->first);
  EXPECT_EQ(645, run.Calls(3, 255)[240].size->first);
}

}  // namespace
