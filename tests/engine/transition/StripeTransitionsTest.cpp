#include "engine/transition/Transitions.h"
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(StripeTransitionsTest, BandsStartOneAfterAnother) {
  TransitionRun run;
  run.h = 10;
  auto calls = run.Calls(71, 128);  // 41 bands, progress 28
  ASSERT_EQ(28u, calls.size());
  EXPECT_EQ("Opaque (0,0,16,10)@0,0", calls[0].Summary());
  EXPECT_EQ("Opaque (192,0,208,10)@192,0", calls[12].Summary());
  EXPECT_EQ("Opaque (208,0,223,10)@208,0", calls[13].Summary());
  EXPECT_EQ("Opaque (432,0,433,10)@432,0", calls[27].Summary());

  calls = run.Calls(72, 128);
  ASSERT_EQ(28u, calls.size());
  EXPECT_EQ("Opaque (624,0,640,10)@624,0", calls[0].Summary());
  EXPECT_EQ("Opaque (417,0,432,10)@417,0", calls[13].Summary());

  // At 255 band 40 would start at the right edge: its end becomes 639 and it draws nothing.
  calls = run.Calls(71, 255);
  ASSERT_EQ(40u, calls.size());
  EXPECT_EQ("Opaque (624,0,640,10)@624,0", calls[39].Summary());
  run.w = 630;
  calls = run.Calls(71, 255);
  ASSERT_EQ(40u, calls.size());
  EXPECT_EQ("Opaque (624,0,629,10)@624,0", calls[39].Summary());
}

TEST(StripeTransitionsTest, BandsOfEightAndDownwards) {
  TransitionRun run;
  run.w = 10;
  run.h = 40;
  // Across, bands of 8: n = 2, progress 5; band 1 reaches past the edge and ends at 9.
  EXPECT_EQ((Lines{"Opaque (0,0,5,40)@0,0", "Opaque (8,0,9,40)@8,0"}), run.Summaries(73, 128));
  // Down, bands of 8: n = 6, progress 9; band 5 starts at the bottom edge and draws nothing.
  EXPECT_EQ((Lines{"Opaque (0,0,10,8)@0,0", "Opaque (0,8,10,16)@0,8", "Opaque (0,16,10,23)@0,16",
                   "Opaque (0,24,10,30)@0,24", "Opaque (0,32,10,37)@0,32"}),
            run.Summaries(77, 180));
  EXPECT_EQ((Lines{"Opaque (0,32,10,40)@0,32", "Opaque (0,24,10,32)@0,24", "Opaque (0,17,10,24)@0,17",
                   "Opaque (0,10,10,16)@0,10", "Opaque (0,3,10,8)@0,3"}),
            run.Summaries(78, 180));
  run.h = 32;  // bands of 16: n = 3, progress (200 x 19) / 256 = 14
  EXPECT_EQ((Lines{"Opaque (0,0,10,14)@0,0", "Opaque (0,16,10,29)@0,16"}), run.Summaries(75, 200));
  EXPECT_EQ((Lines{"Opaque (0,18,10,32)@0,18", "Opaque (0,3,10,16)@0,3"}), run.Summaries(76, 200));
}

TEST(StripeTransitionsTest, WipesSmearTheEdgeLineOverTheRest) {
  TransitionRun run;
  run.y = 7;
  EXPECT_EQ((Lines{"Opaque (0,0,320,480)@0,7", "Opaque (320,0,321,480)@320,7 size 320,480"}),
            run.Summaries(80, 128));
  EXPECT_EQ((Lines{"Opaque (320,0,640,480)@320,7", "Opaque (319,0,320,480)@0,7 size 320,480"}),
            run.Summaries(79, 128));
  run.x = 40;
  run.y = 0;
  run.w = 100;
  run.h = 200;
  run.dstH = 300;
  EXPECT_EQ((Lines{"Opaque (0,0,100,100)@40,0", "Opaque (0,100,100,101)@40,100 size 100,200"}),
            run.Summaries(82, 128));
  run.y = 10;
  EXPECT_EQ((Lines{"Opaque (0,100,100,200)@40,110", "Opaque (0,99,100,100)@40,0 size 100,110"}),
            run.Summaries(81, 128));
  // Early on nothing is revealed yet; the smear alone covers the destination.
  EXPECT_EQ((Lines{"Opaque (0,199,100,200)@40,0 size 100,210"}), run.Summaries(81, 1));
  // A source beyond the destination's far edge smears nothing.
  run.y = 400;
  EXPECT_EQ((Lines{"Opaque (0,0,100,100)@40,400"}), run.Summaries(82, 128));
}

TEST(StripeTransitionsTest, WorkersTakeTheSourceFirst) {
  RecordingPlane dst(64, 64), src(32, 16);
  EXPECT_EQ(0, TransitionStripesX(&src, &dst, 0, 0, 128, 1, eTransBlt_Auto, 255, 8, nullptr));
  EXPECT_EQ(0, TransitionWipeY(&src, &dst, 0, 0, 128, 0, eTransBlt_Auto, 255, nullptr));
  EXPECT_FALSE(dst.calls.empty());
  EXPECT_TRUE(src.calls.empty());
  // A band size of 0 draws nothing between the ends.
  dst.calls.clear();
  EXPECT_EQ(0, TransitionStripesY(&src, &dst, 0, 0, 128, 1, eTransBlt_Auto, 255, 0, nullptr));
  EXPECT_TRUE(dst.calls.empty());
}

}  // namespace
