#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SquareTransitionsTest, SquaresGrowFromTheCentreOrACorner) {
  struct Case {
    int number, phase;
    const char* tile;
  } cases[] = {
      {12, 128, "Opaque (160,80,480,400)@170,100"}, {12, 255, "Opaque (2,0,639,480)@12,20"},
      {13, 64, "Opaque (0,0,160,160)@10,20"},       {14, 64, "Opaque (480,0,640,160)@490,20"},
      {15, 64, "Opaque (0,320,160,480)@10,340"},    {16, 64, "Opaque (480,320,640,480)@490,340"},
      {16, 200, "Opaque (140,0,640,480)@150,20"},
  };
  TransitionRun run;
  run.x = 10;
  run.y = 20;
  for (const Case& c : cases) EXPECT_EQ(Lines{c.tile}, run.Summaries(c.number, c.phase)) << c.number;
  // Through the dispatcher above 256 the opposite corner plays backwards.
  EXPECT_EQ(run.Summaries(16, 212), run.Summaries(13, 300));
}

TEST(SquareTransitionsTest, InterlacedLinesComeFromBothSides) {
  TransitionRun run;
  run.w = 640;
  run.h = 3;  // the odd line below the last even one has nothing under it
  EXPECT_EQ((Lines{"Opaque (0,0,2,1)@0,0", "Opaque (637,1,640,2)@637,1", "Opaque (0,2,2,3)@0,2"}),
            run.Summaries(17, 1));
  run.w = 3;
  run.h = 640;
  EXPECT_EQ((Lines{"Opaque (0,0,1,2)@0,0", "Opaque (1,637,2,640)@1,637", "Opaque (2,0,3,2)@2,0"}),
            run.Summaries(18, 1));
}

TEST(SquareTransitionsTest, TwoPassInterlaceCompletesHalfTheLinesByTheMiddle) {
  TransitionRun run;
  run.w = 640;
  run.h = 6;
  EXPECT_EQ((Lines{"Opaque (0,0,640,1)@0,0", "Opaque (0,2,640,3)@0,2", "Opaque (0,4,640,5)@0,4"}),
            run.Summaries(19, 128));
  // At 129 the second pass starts with 640 >> 7 = 5 pixels; line 6 lies below the source.
  EXPECT_EQ((Lines{"Opaque (0,0,640,1)@0,0", "Opaque (0,2,640,3)@0,2", "Opaque (0,4,640,5)@0,4",
                   "Opaque (0,1,5,2)@0,1", "Opaque (634,3,640,4)@634,3", "Opaque (0,5,5,6)@0,5"}),
            run.Summaries(19, 129));
  run.w = 2;
  run.h = 640;
  EXPECT_EQ((Lines{"Opaque (0,0,1,640)@0,0", "Opaque (1,0,2,5)@1,0"}), run.Summaries(20, 129));
}

TEST(SquareTransitionsTest, CurtainEdgeRowsOutsideTheSourceAreNotDrawn) {
  TransitionRun run;
  run.w = 90;
  run.x = 100;
  // Falling at 255: e = 478; only the rows 478 and 479 exist below the curtain.
  EXPECT_EQ((Lines{"Opaque (0,0,90,478)@100,0", "Opaque (0,478,90,479)@90,478",
                   "Opaque (0,479,90,480)@110,479"}),
            run.Summaries(22, 255));
  // Rising at 1: e = 1, b = 479.
  EXPECT_EQ((Lines{"Opaque (0,479,90,480)@100,479", "Opaque (0,478,90,479)@90,478",
                   "Opaque (0,477,90,478)@110,477", "Opaque (0,476,90,477)@80,476",
                   "Opaque (0,475,90,476)@120,475", "Opaque (0,474,90,475)@70,474",
                   "Opaque (0,473,90,474)@130,473"}),
            run.Summaries(23, 1));
  // Rising at 255: the ragged rows above row 0 are dropped.
  run.h = 4;
  EXPECT_EQ((Lines{"Opaque (0,1,90,4)@100,1", "Opaque (0,0,90,1)@90,0"}), run.Summaries(23, 255));
}

}  // namespace
