#include "engine/transition/TransitionRandom.h"
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr unsigned kSeed = 4242;

std::vector<BlitCall> Seeded(const TransitionRun& run, int number, int phase) {
  TransitionRandom::srand(kSeed);
  return run.Calls(number, phase);
}

// The summary of one block copied opaque to where it stands in the source.
std::string OpaqueBlock(int x, int y, int w, int h) {
  return "Opaque (" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + w) + "," +
         std::to_string(y + h) + ")@" + std::to_string(x) + "," + std::to_string(y);
}

std::vector<std::string> Summaries(const std::vector<BlitCall>& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls) out.push_back(call.Summary());
  return out;
}

// Steps a model generator n times from the seed.
unsigned StateAfter(int n) {
  ModelRandom m{kSeed};
  for (int i = 0; i < n; ++i) m.Next();
  return m.state;
}

TEST(RandomTransitionsTest, RowShiftFollowsTheGenerator) {
  TransitionRun run;
  run.w = 8;
  run.h = 40;
  run.x = 100;
  for (int phase : {1, 100, 255}) {
    const auto calls = Seeded(run, 5, phase);
    ASSERT_EQ(40u, calls.size());
    ModelRandom m{kSeed};
    const int span = 256 - phase;
    for (int r = 0; r < 40; ++r) {
      EXPECT_EQ(100 + m.Next() % span - (span >> 1), calls[r].x);
      EXPECT_EQ(r, calls[r].y);
      EXPECT_EQ(r, calls[r].srcRect->top);
    }
    if (phase == 255) {
      for (const auto& c : calls) EXPECT_EQ(100, c.x);
    }
    EXPECT_EQ(StateAfter(40), TransitionRandom::GetState());
  }
}

TEST(RandomTransitionsTest, DissolvesShowTheBlocksWhoseDrawPassesTheThreshold) {
  TransitionRun run;
  run.w = 18;  // the last column of 4 x 2 blocks is 2 wide
  run.h = 7;   // the last row is 1 high
  struct Case {
    int number, phase;
  } cases[] = {{7, 1}, {7, 130}, {7, 255}, {8, 1}, {8, 200}, {9, 60}, {10, 180}, {11, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " at " + std::to_string(c.phase));
    const auto calls = Seeded(run, c.number, c.phase);
    std::vector<std::string> expected;
    ModelRandom m{kSeed};
    int draws = 0;
    for (int y = 0; y < run.h; y += 2) {
      for (int x = 0; x < run.w; x += 4) {
        const int v = m.Next() & 255;
        ++draws;
        const int p = c.phase;
        const int t = c.number == 7    ? p
                      : c.number == 8  ? (run.h - y - 1) * 256 / run.h + 2 * p - 256
                      : c.number == 9  ? y * 256 / run.h + 2 * p - 256
                      : c.number == 10 ? (run.w - x - 1) * 256 / run.w + 2 * p - 256
                                       : x * 256 / run.w + 2 * p - 256;
        if (v <= t) {
          const int bw = std::min(4, run.w - x), bh = std::min(2, run.h - y);
          expected.push_back(OpaqueBlock(x, y, bw, bh));
        }
      }
    }
    EXPECT_EQ(expected, Summaries(calls));
    EXPECT_EQ(StateAfter(draws), TransitionRandom::GetState());
  }
  // At 255 every block of 7 is shown.
  EXPECT_EQ(20u, Seeded(run, 7, 255).size());
}

TEST(RandomTransitionsTest, SweepingDissolveKeepsTheFarSideHiddenEarly) {
  TransitionRun run;
  run.w = 64;
  run.h = 64;
  for (unsigned seed = 1; seed < 20; ++seed) {
    TransitionRandom::srand(seed);
    // At phase 64 the threshold is below 0 over the far half.
    for (const auto& c : run.Calls(8, 64)) EXPECT_LT(c.y, 32);   // from the top
    for (const auto& c : run.Calls(9, 64)) EXPECT_GE(c.y, 32);   // from the bottom
    for (const auto& c : run.Calls(10, 64)) EXPECT_LT(c.x, 32);  // from the left
    for (const auto& c : run.Calls(11, 64)) EXPECT_GE(c.x, 32);  // from the right
    EXPECT_FALSE(run.Calls(8, 64).empty());
  }
}

TEST(RandomTransitionsTest, DisplacedBlocksStayInsideTheSource) {
  TransitionRun run;
  run.w = 14;
  run.h = 5;
  // Phase 255: every block in place, one draw each.
  auto calls = Seeded(run, 6, 255);
  ASSERT_EQ(12u, calls.size());
  for (const auto& c : calls) {
    EXPECT_EQ(c.x, c.srcRect->left);
    EXPECT_EQ(c.y, c.srcRect->top);
  }
  EXPECT_EQ(StateAfter(12), TransitionRandom::GetState());

  // Phase 1: nearly every block is displaced by up to 9 pixels and draws three numbers; a
  // displacement that would leave the source is dropped.
  calls = Seeded(run, 6, 1);
  ModelRandom m{kSeed};
  size_t i = 0;
  for (int y = 0; y < run.h; y += 2) {
    for (int x = 0; x < run.w; x += 4, ++i) {
      const int bw = std::min(4, run.w - x), bh = std::min(2, run.h - y);
      int mx = 0, my = 0;
      if ((m.Next() & 255) > 1) {
        mx = m.Next() % 10;
        my = m.Next() % 10;
        if (x + mx + bw > run.w) mx = 0;
        if (y + my + bh > run.h) my = 0;
      }
      ASSERT_LT(i, calls.size());
      EXPECT_EQ(x, calls[i].x);
      EXPECT_EQ(y, calls[i].y);
      EXPECT_EQ(x + mx, calls[i].srcRect->left);
      EXPECT_EQ(y + my, calls[i].srcRect->top);
      EXPECT_EQ(bw, calls[i].srcRect->right - calls[i].srcRect->left);
      EXPECT_EQ(bh, calls[i].srcRect->bottom - calls[i].srcRect->top);
    }
  }
  EXPECT_EQ(m.state, TransitionRandom::GetState());
}

// The centre dissolve's rule as written, with its square root in doubles: the blocks drawn are
// exactly those.
TEST(RandomTransitionsTest, CentreDissolveFollowsTheRuleInDoubles) {
  for (auto [w, h] : {std::pair{17, 9}, std::pair{98, 67}, std::pair{160, 120}}) {
    TransitionRun run;
    run.w = w;
    run.h = h;
    for (int phase : {1, 60, 128, 200, 254, 255}) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(phase));
      const auto calls = Seeded(run, 21, phase);
      std::vector<std::string> expected;
      ModelRandom m{kSeed};
      const double reach = (double)((phase * (w + h)) >> 8);
      for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
          const int v = m.Next() & 255;
          const double d = double((2 * x - w) * (2 * x - w) + (2 * y - h) * (2 * y - h));
          if (reach - std::sqrt(d) >= v) {
            const int bw = std::min(2, w - x), bh = std::min(2, h - y);
            expected.push_back(OpaqueBlock(x, y, bw, bh));
          }
        }
      EXPECT_EQ(expected, Summaries(calls));
    }
  }
}

TEST(RandomTransitionsTest, CentreDissolveAlwaysShowsTheCentreAndNeverTheCorner) {
  TransitionRun run;  // 640 x 480: at phase 128 the reach is 560
  for (unsigned seed : {kSeed, 9000u}) {
    TransitionRandom::srand(seed);
    const auto calls = run.Calls(21, 128);
    EXPECT_NE(nullptr, FindTile(calls, 320, 240));
    EXPECT_EQ(nullptr, FindTile(calls, 0, 0));
    EXPECT_EQ(nullptr, FindTile(calls, 638, 478));
    // One draw per 2 x 2 block.
    if (seed == kSeed) EXPECT_EQ(StateAfter(320 * 240), TransitionRandom::GetState());
  }
}

}  // namespace
