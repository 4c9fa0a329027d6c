/*
 * Tests of block transitions 55 to 64 through the recording support: the shared random table is
 * the low bytes of the generator's sequence from state 0, it is made once by the first block
 * effect that draws, and each block lands at the place its path gives, in blocks of a fixed size
 * per number, walked in rows from the top.
 */
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/TransitionTables.h"
#include "engine/transition/Transitions.h"
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Seeding with 99 first shows the table ignores the current seed: it equals the low bytes of the
// model's first 256 values from state 0, and the shared generator is left exactly where the model
// ends.
TEST(BlockTransitionsTest, RandomTableIsTheSequenceAfterSeedZero) {
  BYTE table[256];
  TransitionRandom::srand(99);
  MakeTransitionRandomTable(table);
  // These first eight entries are pinned as literals, so a change to the model generator itself is
  // also caught.
  const BYTE start[] = {38, 39, 246, 133, 151, 21, 173, 29};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(start[i], table[i]);
  ModelRandom m{0};
  for (int i = 0; i < 256; ++i) ASSERT_EQ(m.Next() & 255, table[i]);
  EXPECT_EQ(m.state, TransitionRandom::GetState());
}

// The generator is disturbed first (seed 31337 plus one draw), so the check below shows the first
// effect reseeds to 0 and uses exactly 256 values to make the table.
TEST(BlockTransitionsTest, TheFirstBlockEffectMakesTheTablesAndResetsTheGenerator) {
  ReleaseTransitionTablesForTest();
  EXPECT_EQ(nullptr, GetTransitionRandomTable());
  TransitionRandom::srand(31337);
  TransitionRandom::rand();
  RecordingPlane dst(64, 64), src(16, 8);
  Transition56(&dst, &src, 0, 0, 1, eTransBlt_Opaque, 255, nullptr);
  ASSERT_NE(nullptr, GetTransitionRandomTable());
  ModelRandom m{0};
  for (int i = 0; i < 256; ++i) m.Next();
  EXPECT_EQ(m.Next(), TransitionRandom::rand());  // the 257th value after seed 0
  // Later calls keep the table and draw nothing from the generator.
  TransitionRandom::srand(5);
  // With the table already made, seed 5 is still the state afterwards.
  Transition57(&dst, &src, 0, 0, 100, eTransBlt_Opaque, 255, nullptr);
  EXPECT_EQ(5u, TransitionRandom::GetState());
  // Not made for a call that draws nothing at all.
  ReleaseTransitionTablesForTest();
  // Phases 0 and 256 draw nothing and make no table, yet an empty 0 x 0 source at phase 9 does, so
  // the phase decides this, not the source size.
  Transition55(&dst, &src, 0, 0, 0, eTransBlt_Opaque, 255, nullptr);
  Transition55(&dst, &src, 0, 0, 256, eTransBlt_Opaque, 255, nullptr);
  EXPECT_EQ(nullptr, GetTransitionRandomTable());
  RecordingPlane empty(0, 0);
  Transition55(&dst, &empty, 0, 0, 9, eTransBlt_Opaque, 255, nullptr);
  EXPECT_NE(nullptr, GetTransitionRandomTable());
}

// Each case gives the expected destination of the tile whose source corner is left,top; the run
// sits at 1000,2000, so a tile in place lands at its own corner plus that offset.
TEST(BlockTransitionsTest, BlocksLandWhereTheirPathsSay) {
  TransitionRun run;  // 640 x 480
  run.x = 1000;
  run.y = 2000;
  struct Case {
    int number, phase, left, top, x, y;
  } cases[] = {
      {55, 255, 0, 0, 1000, 2000},            // remaining length 5: (5 x 38) >> 8 = 0
      {56, 128, 0, 0, 1000 - 67, 2000 - 51},  // direction (-204, -153), length 560
      {58, 128, 0, 0, 1000 + 67, 2000},      // turned by half a turn; the sine is 0
      {59, 128, 0, 0, 1000, 2000 + 334},
      {60, 128, 0, 0, 1000 - 495, 2000},
      {61, 128, 0, 0, 1000 + 640, 2000 + 480},
      {63, 128, 104, 64, 1000 + 536, 2000 + 416},
      {64, 128, 0, 0, 1000 + 591, 2000 + 393},
  };
  for (const Case& c : cases) {
    run.onlyTileAt = {c.left, c.top};
    const auto calls = run.Calls(c.number, c.phase);
    const BlitCall* tile = FindTile(calls, c.left, c.top);
    ASSERT_NE(nullptr, tile) << c.number;
    EXPECT_EQ(c.x, tile->x) << c.number;
    EXPECT_EQ(c.y, tile->y) << c.number;
  }
  // The block at the centre of 56 stays in place at every phase.
  run.onlyTileAt = {320, 240};
  for (int phase : {1, 255}) {
    const auto calls = run.Calls(56, phase);
    const BlitCall* centre = FindTile(calls, 320, 240);
    ASSERT_NE(nullptr, centre);
    EXPECT_EQ(1320, centre->x);
    EXPECT_EQ(2240, centre->y);
  }
}

// With w 10 and h 9, transition 55's 4 x 2 blocks give (10 + 3) / 4 = 3 across and (9 + 1) / 2 = 5
// down, so 15 calls, the last column cut to 8 to 10.
TEST(BlockTransitionsTest, BlockSizesAndTheSamePictureAtTheSamePhase) {
  TransitionRun run;
  run.w = 10;
  run.h = 9;
  struct Case {
    int number, bw, bh;
  } cases[] = {{55, 4, 2}, {56, 4, 2}, {57, 2, 2}, {58, 4, 2}, {59, 4, 2}, {60, 4, 2},
               {61, 2, 2}, {62, 4, 4}, {63, 8, 8}, {64, 4, 4}};
  for (const Case& c : cases) {
    const auto calls = run.Calls(c.number, 77);
    const size_t across = (run.w + c.bw - 1) / c.bw, down = (run.h + c.bh - 1) / c.bh;
    ASSERT_EQ(across * down, calls.size()) << c.number;
    // Walked in rows of blocks from the top, each from the left, cut at the edges.
    EXPECT_EQ(0, calls[0].srcRect->left);
    EXPECT_EQ(std::min(c.bw, run.w), calls[0].srcRect->right);
    EXPECT_EQ(run.w, calls[across - 1].srcRect->right);
    EXPECT_EQ(run.h, calls.back().srcRect->bottom);
    // Two runs at the same phase must match, so nothing the first run leaves behind changes the
    // picture.
    EXPECT_EQ(run.Summaries(c.number, 77), run.Summaries(c.number, 77));
  }
}

}  // namespace
