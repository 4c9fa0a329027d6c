// The alpha ramp, the rule-image alpha, the colour-only copy and the pattern blend.
#include "EffectReference.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/effects/pattern/PatternBlendSurface.h"
#include "engine/draw/effects/rule/MakeAlphaRamp.h"
#include "engine/draw/effects/rule/RuleAlphaSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>

using fxref::Image;

namespace {

// The blend tables are built once, before any test of this fixture.
class RuleAndPattern : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
};

// The ramp straight from its three steps, in 64-bit arithmetic.
std::vector<int> RefRamp(int len, int end, int a, int b) {
  // Entries 0..len hold a & 255. Entries len + 1 up to end - 1 run from a toward b, truncated and
  // clamped to 0..255. Entries from end on hold b & 255, which overwrites the first step where end
  // is below len. 64-bit arithmetic keeps end - len from overflowing at INT_MIN and INT_MAX.
  std::vector<int> r(256, 0);
  for (long long i = 0; i <= len && i < 256; ++i) r[i] = a & 255;
  for (long long i = std::max<long long>((long long)len + 1, 0); i < end && i < 256; ++i) {
    const long long v = a + ((long long)b - a) * (i - len) / ((long long)end - len);
    r[i] = int(std::clamp<long long>(v, 0, 255));
  }
  if (end <= 255)
    for (int i = std::max(end, 0); i < 256; ++i) r[i] = b & 255;
  return r;
}

std::vector<int> Ramp(int len, int end, int a, int b) {
  BYTE ramp[256];
  // MakeAlphaRamp must answer the buffer it was given.
  EXPECT_EQ(ramp, MakeAlphaRamp(ramp, len, end, a, b));
  return std::vector<int>(ramp, ramp + 256);
}

// Every pair of picture types through every geometry, on pictures from rng. Where served(d, s)
// says the pair is drawn, model(d, s, dp, sp, sx, sy) paints each pixel of a copy of the
// destination; draw(d, s, g, dst, src) draws the real one and answers its result, which must
// be code(d, s, served). Both destinations must then be the same.
template <class Served, class Model, class Draw, class Code>
void EveryPairMatchesModel(std::mt19937& rng, Served served, Model model, Draw draw, Code code) {
  // Types 0..13 for both sides. A source type whose BytesOf is 0 is skipped.
  for (int s = 0; s <= 13; ++s)
    for (int d = 0; d <= 13; ++d) {
      if (fxref::BytesOf(s) == 0) continue;
      for (const auto& g : fxref::kGeometries) {
        SCOPED_TRACE(std::to_string(d) + " <- " + std::to_string(s) + " " + g.name);
        Image src = fxref::MakeImage(s, 13, 11, 1), dst = fxref::MakeImage(d, 17, 15, 2);
        fxref::FillRandom(src, rng);
        fxref::FillRandom(dst, rng);
        // want is painted only for served pairs, so an unserved pair must leave the real
        // destination byte for byte unchanged.
        Image want = dst;
        const bool isServed = served(d, s);
        if (isServed)
          fxref::Blt(want, src, g.x, g.y, g.Src(), g.Size(), g.Clip(),
                     [&](uint8_t* dp, const uint8_t* sp, int sx, int sy) { model(d, s, dp, sp, sx, sy); });
        SurfaceInfo di = dst.Info(), si = src.Info();
        ASSERT_EQ(code(d, s, isServed), draw(d, s, g, &di, &si));
        ASSERT_EQ(want.data, dst.data);
      }
    }
}

TEST_F(RuleAndPattern, RampExamples) {
  const auto r = Ramp(100, 164, 0, 255);
  EXPECT_EQ(0, r[0]);
  EXPECT_EQ(0, r[100]);
  // Entry 101 is 255 x 1 / 64 = 3.98, which truncates to 3. Likewise 132 gives 127 and 163 gives
  // 251.
  EXPECT_EQ(3, r[101]);
  EXPECT_EQ(127, r[132]);
  EXPECT_EQ(251, r[163]);
  EXPECT_EQ(255, r[164]);
  EXPECT_EQ(255, r[255]);
  // With the end past the table, the last entry is still on the slope: 255 x 255 / 300 = 216.75,
  // which truncates to 216.
  EXPECT_EQ(216, Ramp(0, 300, 0, 255)[255]);
  // With end below len, the last step fills the whole table with 77.
  EXPECT_EQ(std::vector<int>(256, 77), Ramp(10, -5, 0, 77));
  // 300 is kept as 300 & 255 = 44.
  EXPECT_EQ(44, Ramp(10, 20, 300, 0)[5]);
  const auto falling = Ramp(0, 255, 255, 0);
  EXPECT_TRUE(std::is_sorted(falling.rbegin(), falling.rend()));
}

TEST_F(RuleAndPattern, RampMatchesModelOverArgumentTable) {
  // INT_MIN and INT_MAX make end - len overflow a 32-bit int.
  const int kLens[] = {INT_MIN, -300, -2, -1, 0, 1, 100, 254, 255, 256, INT_MAX};
  const int kEnds[] = {INT_MIN, -1, 0, 1, 2, 50, 164, 255, 256, 300, INT_MAX};
  const int kValues[][2] = {{0, 255}, {255, 0}, {300, -40}, {-1, 1000}};
  for (int len : kLens)
    for (int end : kEnds)
      for (const auto& v : kValues)
        ASSERT_EQ(RefRamp(len, end, v[0], v[1]), Ramp(len, end, v[0], v[1]))
            << len << " " << end << " " << v[0] << " " << v[1];
}

// The (destination, source) pairs that RuleAlphaSurface draws.
const std::set<std::pair<int, int>> kRuleServed = {{10, 3},  {10, 10}, {11, 4},  {11, 11}, {12, 5},
                                                   {12, 7},  {12, 12}, {13, 6},  {13, 8},  {13, 13}};

TEST_F(RuleAndPattern, RuleAlphaMatchesModelOnEveryPair) {
  std::mt19937 rng(21);
  BYTE ramp[256];
  MakeAlphaRamp(ramp, 40, 200, 0, 255);
  EveryPairMatchesModel(
      rng, [](int d, int s) { return kRuleServed.count({d, s}) != 0; },
      [&](int d, int, uint8_t* dp, const uint8_t* sp, int, int) {
        // For destinations 10 and 11, the low five bits of source byte 0, times 8, index the ramp,
        // and the entry's top four bits go into byte 2. Otherwise byte 3 takes the ramp entry for
        // source byte 0 (destination 12) or byte 2.
        if (d == 10 || d == 11) dp[2] = uint8_t(ramp[(sp[0] & 31) * 8] >> 4);
        else dp[3] = ramp[d == 12 ? sp[0] : sp[2]];
      },
      [&](int d, int s, const fxref::Geometry& g, SurfaceInfo* di, SurfaceInfo* si) {
        return RuleAlphaSurface(di, d, si, s, ramp, g.x, g.y, g.Src(), g.Size(), g.Clip());
      },
      [](int, int, bool) { return 0; });
}

// Blue 31 x 8 = 248, and 0xF3 >> 4 = 15 lands in byte 2. The colour bytes and byte 3 stay as they
// were.
TEST_F(RuleAndPattern, RuleImageBlue31ReadsEntry248) {
  BYTE ramp[256] = {};
  ramp[248] = 0xF3;
  Image src = fxref::MakeImage(3, 1, 1, 0), dst = fxref::MakeImage(10, 1, 1, 0);
  src.data = {0x1F, 0x00};
  dst.data = {0x34, 0x12, 0, 0x66};
  SurfaceInfo di = dst.Info(), si = src.Info();
  RuleAlphaSurface(&di, 10, &si, 3, ramp, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ((std::vector<uint8_t>{0x34, 0x12, 15, 0x66}), dst.data);
}

// Only same-type pairs of type 10 and up are copied. Types 10 and 11 copy 2 bytes and the rest
// copy 3, so the final alpha byte is kept.
TEST_F(RuleAndPattern, CopyColorKeepAlphaOnEveryPair) {
  std::mt19937 rng(31);
  EveryPairMatchesModel(
      rng, [](int d, int s) { return d == s && d >= 10; },
      [](int d, int, uint8_t* dp, const uint8_t* sp, int, int) { std::memcpy(dp, sp, d <= 11 ? 2 : 3); },
      [](int d, int s, const fxref::Geometry& g, SurfaceInfo* di, SurfaceInfo* si) {
        return CopyColorKeepAlphaSurface(di, d, si, s, g.x, g.y, g.Src(), g.Size(), g.Clip());
      },
      [](int d, int s, bool served) { return served ? 0 : d != s ? 2 : 3; });
}

// The (destination, source) pairs that PatternBlendSurface draws.
const std::set<std::pair<int, int>> kPatternServed = {{3, 3}, {4, 4},  {5, 5},  {6, 6},  {7, 7},  {8, 8},
                                                      {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13}};

TEST_F(RuleAndPattern, PatternBlendMatchesModelOnEveryPair) {
  std::mt19937 rng(41);
  BYTE pattern[256];
  // A quarter of the entries are 0 and a quarter are 255, so both ends of the blend are exercised.
  for (auto& p : pattern) {
    const unsigned pick = rng() % 4;
    p = pick == 0 ? 0 : pick == 1 ? 255 : BYTE(rng());
  }
  EveryPairMatchesModel(
      rng, [](int d, int s) { return kPatternServed.count({d, s}) != 0; },
      [&](int d, int s, uint8_t* dp, const uint8_t* sp, int sx, int sy) {
        // The pattern is indexed by source coordinates modulo 16: row sy & 15, column sx & 15.
        fxref::RatioPixel(d, s, dp, sp, pattern[(sy & 15) * 16 + (sx & 15)]);
      },
      [&](int d, int s, const fxref::Geometry& g, SurfaceInfo* di, SurfaceInfo* si) {
        return PatternBlendSurface(di, d, si, s, pattern, g.x, g.y, g.Src(), g.Size(), g.Clip());
      },
      [](int d, int s, bool served) { return served || d == s ? 0 : 1; });
}

TEST_F(RuleAndPattern, PatternIsAnchoredAtSourceCoordinates) {
  BYTE checker[256];
  // An entry is 255 where its row plus column is odd, and 0 elsewhere.
  for (int i = 0; i < 256; ++i) checker[i] = ((i / 16 + i % 16) & 1) ? 255 : 0;
  Image src = fxref::MakeImage(5, 20, 4, 0);
  std::fill(src.data.begin(), src.data.end(), 200);
  for (int shift : {0, 1}) {
    Image dst = fxref::MakeImage(5, 24, 4, 0);
    // The rectangle starts at source column 5, so destination column shift + i reads pattern
    // column 5 + i. Shifting the destination must not shift the checker.
    const RECT rc{5, 0, 15, 4};
    SurfaceInfo di = dst.Info(), si = src.Info();
    ASSERT_EQ(0, PatternBlendSurface(&di, 5, &si, 5, checker, shift, 0, &rc, nullptr, nullptr));
    for (int y = 0; y < 4; ++y)
      for (int i = 0; i < 10; ++i)
        EXPECT_EQ(((5 + i + y) & 1) ? 200 : 0, dst.At(shift + i, y)[0]) << shift << " " << i << "," << y;
  }
  // A missing pattern is refused.
  Image a = fxref::MakeImage(5, 2, 2, 0), b = fxref::MakeImage(5, 2, 2, 0);
  SurfaceInfo ai = a.Info(), bi = b.Info();
  // A null pattern answers 1.
  EXPECT_EQ(1, PatternBlendSurface(&ai, 5, &bi, 5, nullptr, 0, 0, nullptr, nullptr, nullptr));
}

}  // namespace
