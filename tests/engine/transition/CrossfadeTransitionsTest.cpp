/*
 * Tests the crossfade (54), the mosaic (69) and the negation (70) against the recording plane:
 * which slot each kind selects, how the ratio or block size follows the phase, how the clip cuts
 * the negated area, and that the plane's own answer comes back as the result. Kinds 0 to 3 map to
 * the four blend slots in order; kind 4 has no slot.
 */
#include "engine/transition/Transitions.h"
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Kind picks the slot and the phase is the ratio; the rate of 9 never appears, and above 256 the
// ratio is 512 minus the phase, so 300 gives 212.
TEST(CrossfadeTransitionsTest, CrossfadeBlendsWithThePhaseByKind) {
  TransitionRun run;
  run.x = 3;
  run.y = 4;
  run.rate = 9;  // never the ratio here
  const char* slots[] = {"BlendOpaque", "BlendTransparent", "BlendAlpha", "BlendAuto"};
  for (int kind = 0; kind < 4; ++kind) {
    run.kind = kind;
    EXPECT_EQ((Lines{std::string(slots[kind]) + " all@3,4 ratio 100"}), run.Summaries(54, 100));
    // Above 256 it plays itself backwards.
    EXPECT_EQ((Lines{std::string(slots[kind]) + " all@3,4 ratio 212"}), run.Summaries(54, 300));
  }
  // Kind 4 makes no call at all and the result is -1 at every phase tried.
  run.kind = 4;
  for (int phase : {1, 128, 256}) {
    int result = 0;
    EXPECT_TRUE(run.Calls(54, phase, &result).empty());
    EXPECT_EQ(-1, result) << phase;
  }
}

TEST(CrossfadeTransitionsTest, MosaicShrinksWithThePhase) {
  TransitionRun run;
  run.w = 100;
  run.h = 50;
  run.x = 10;
  run.y = 20;
  // The mosaic covers the source area at its place, 10,20 to 110,70, after an opaque copy; its
  // size starts at 64, is 32 at 128 and stays at least 1 until 256, where only the copy is left.
  EXPECT_EQ((Lines{"Opaque all@10,20", "Mosaic (10,20,110,70) ratio 64"}), run.Summaries(69, 1));
  EXPECT_EQ(32, run.Calls(69, 128)[1].ratio);
  EXPECT_EQ(1, run.Calls(69, 252)[1].ratio);
  EXPECT_EQ(1, run.Calls(69, 255)[1].ratio);
  EXPECT_EQ((Lines{"Opaque all@10,20"}), run.Summaries(69, 256));
  // A kind without a slot draws no source but still makes the mosaic; at 256 the block size
  // is 0, which the plane answers.
  run.kind = 4;
  EXPECT_EQ((Lines{"Mosaic (10,20,110,70) ratio 16"}), run.Summaries(69, 192));
  RecordingPlane dst(640, 480), src(100, 50);
  dst.result = 1;
  // The result is the plane's answer to the mosaic call, here the 1 it was set to give.
  EXPECT_EQ(1, TransitionBlt(69, &dst, &src, 10, 20, 256, 4, 255, nullptr));
  EXPECT_EQ((Lines{"Mosaic (10,20,110,70) ratio 0"}), dst.Summaries());
  dst.calls.clear();
  // Called directly past 256, the size stays 0 rather than growing back.
  Transition69(&dst, &src, 10, 20, 400, 4, 255, nullptr);
  EXPECT_EQ((Lines{"Mosaic (10,20,110,70) ratio 0"}), dst.Summaries());
}

// The negated area is the source area (10,20,110,70) cut to the clip (50,0,300,60), giving
// (50,20,110,60); the copy before it gets the clip pointer itself.
TEST(CrossfadeTransitionsTest, NegationCoversTheSourceAreaCutToTheClip) {
  TransitionRun run;
  run.w = 100;
  run.h = 50;
  run.x = 10;
  run.y = 20;
  const RECT clip = {50, 0, 300, 60};
  run.clip = &clip;
  for (int phase : {1, 255}) {
    const auto calls = run.Calls(70, phase);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("Opaque all@10,20", calls[0].Summary());
    EXPECT_EQ(&clip, calls[0].clip);
    EXPECT_EQ("Flush (50,20,110,60)", calls[1].Summary());
  }
  const RECT away = {500, 400, 600, 450};
  run.clip = &away;
  // A clip that misses the source leaves an empty area, flushed as (0,0,0,0).
  EXPECT_EQ((Lines{"Opaque all@10,20", "Flush (0,0,0,0)"}), run.Summaries(70, 30));
  // A kind without a slot still negates, even at 256.
  run.clip = nullptr;
  run.kind = 4;
  EXPECT_EQ((Lines{"Flush (10,20,110,70)"}), run.Summaries(70, 256));
  // The plane's answer to the negation is the result.
  RecordingPlane dst(640, 480), src(100, 50);
  dst.result = 5;
  // The result is what the plane answers to the flush, here 5.
  EXPECT_EQ(5, TransitionBlt(70, &dst, &src, 0, 0, 100, 0, 255, nullptr));
}

}  // namespace
