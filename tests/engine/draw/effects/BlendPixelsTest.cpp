// The shared per-pixel helpers and functor records, against plain arithmetic.
#include "EffectReference.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/effects/blend/BlendPixels.h"
#include "engine/draw/effects/blend/KeyRatioFunctor.h"
#include "engine/draw/effects/blend/KeyTwoRatioFunctor.h"
#include "engine/draw/effects/pattern/PatternFunctor.h"
#include "engine/draw/effects/rule/RampFunctor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BlendPixels : public ::testing::Test {
 protected:
  // The helpers read the blend tables, so the tables are built once before the suite runs.
  static void SetUpTestSuite() { BuildBlendTables(); }
};

using Bytes = std::vector<BYTE>;

TEST_F(BlendPixels, RatioStepSweepsWeightsAndBytes) {
  for (int w = 0; w < 256; ++w)
    for (int d = 0; d < 256; d += 3)
      for (int s = 0; s < 256; s += 2) {
        // Each channel pairs the bytes differently, so a swapped channel or swapped operands would
        // show.
        BYTE dp[3] = {BYTE(d), BYTE(s), BYTE(d)};
        const BYTE sp[3] = {BYTE(s), BYTE(d), BYTE(255 - s)};
        BlendRGB24ByRatio(dp, sp, w);
        ASSERT_EQ(fxref::Lerp(d, s, w), dp[0]) << w << " " << d << " " << s;
        ASSERT_EQ(fxref::Lerp(s, d, w), dp[1]);
        ASSERT_EQ(fxref::Lerp(d, 255 - s, w), dp[2]);
      }
}

TEST_F(BlendPixels, LevelStepSweepsEveryWordAtEveryLevel) {
  for (int l = 0; l < 16; ++l)
    for (int c = 0; c < 65536; c += 7) {
      // Multiplying by 40503 spreads the sampled source words over the whole 16-bit range.
      const uint16_t s = uint16_t(c * 40503u);
      BYTE d[2] = {BYTE(c), BYTE(c >> 8)};
      // Byte 2 carries the source level l; the expected word keeps the destination at 15 - l and
      // adds the source at l.
      const BYTE sp[4] = {BYTE(s), BYTE(s >> 8), BYTE(l), 0};
      Blend565ByAlpha(d, sp);
      ASSERT_EQ(uint16_t(fxref::Level(true, 15 - l, uint16_t(c)) + fxref::Level(true, l, s)), d[0] | (d[1] << 8))
          << l << " " << c;
    }
}

TEST_F(BlendPixels, Packers) {
  BYTE w[2];
  // Inputs are cut to their low byte: 0x1FF packs as red 31, while 0x103 and 0x107 become 3 and 7,
  // which fall below their fields.
  Pack565(w, 0x1FF, 0x103, 0x107);
  EXPECT_EQ(0xF800 | (0x00 << 5) | 0x00, w[0] | (w[1] << 8));
  Pack555(w, 255, 255, 255);
  EXPECT_EQ(0x7FFF, w[0] | (w[1] << 8));
  Pack565(w, 0x87, 0x87, 0x87);
  EXPECT_EQ((0x80 << 8) | (0x84 << 3) | (0x87 >> 3), w[0] | (w[1] << 8));
  BYTE p[4] = {9, 9, 9, 9};
  // The third argument lands in byte 0 and the first in byte 2, 256 becomes 0, and byte 3 keeps
  // its 9; PackBGR24 swaps the two ends.
  PackRGB24(p, 0x1FF, 256, 0x12);
  EXPECT_EQ((Bytes{0x12, 0, 0xFF, 9}), Bytes(p, p + 4));
  PackBGR24(p, 0x1FF, 256, 0x12);
  EXPECT_EQ((Bytes{0xFF, 0, 0x12, 9}), Bytes(p, p + 4));
}

TEST_F(BlendPixels, NamedHelperEnds) {
  BYTE d[4] = {1, 2, 3, 4};
  const BYTE opaque[4] = {7, 8, 9, 255}, clear[4] = {7, 8, 9, 0};
  // At ratio 255, an opaque source replaces the colour and a clear one leaves it; byte 3 comes out
  // 0 in both cases.
  BlendXRGB32ByAlphaRatio(d, opaque, 255);
  EXPECT_EQ((Bytes{7, 8, 9, 0}), Bytes(d, d + 4));
  BYTE e[4] = {1, 2, 3, 4};
  BlendXRGB32ByAlphaRatio(e, clear, 255);
  EXPECT_EQ((Bytes{1, 2, 3, 0}), Bytes(e, e + 4));
  for (int a : {0, 1, 128, 255}) {
    BYTE f[4] = {1, 2, 3, BYTE(a)};
    const BYTE s[4] = {7, 8, 9, BYTE(255 - a)};
    // Whatever the two alphas, both ABGR helpers write alpha 255.
    BlendABGR32ByAlphaRatio(f, s, 200);
    EXPECT_EQ(255, f[3]);
    BYTE g[4] = {1, 2, 3, BYTE(a)};
    BlendABGR32ByAlphaTwoRatios(g, s, 10, 20);
    EXPECT_EQ(255, g[3]);
  }
  // White at both alphas 15, rs 255, rd 0: fields 29, 59, 29.
  BYTE h[4] = {0xFF, 0xFF, 15, 0x42};
  const BYTE white[4] = {0xFF, 0xFF, 15, 0};
  BlendA565ByAlphaTwoRatios(h, white, 255, 0);
  EXPECT_EQ((29 << 11) | (59 << 5) | 29, h[0] | (h[1] << 8));
  // The destination's byte 2 and byte 3 stay as they were.
  EXPECT_EQ((Bytes{15, 0x42}), Bytes(h + 2, h + 4));
}

TEST_F(BlendPixels, FunctorRecords) {
  // The keyed 5 <- 12 step skips the key colour whatever the alpha byte.
  const KeyRatioFunctor key{0x090807, 255};
  BYTE d[3] = {1, 2, 3};
  const BYTE s[4] = {7, 8, 9, 200};
  // Source bytes 7, 8 and 9, read little-endian, equal the key 0x090807, so the pixel is left
  // alone.
  key.Apply<5, 12>(d, s);
  EXPECT_EQ((Bytes{1, 2, 3}), Bytes(d, d + 3));
  KeyTwoRatioFunctor two;
  // Init returns the functor itself with its three fields set.
  EXPECT_EQ(&two, &two.Init(0x1234, 17, 33));
  EXPECT_EQ(0x1234u, two.key);
  EXPECT_EQ(17, two.srcRatio);
  EXPECT_EQ(33, two.dstRatio);
  // The ramp at blue 31 is entry 248; 0xF0 or more is alpha 15.
  RampFunctor ramp{};
  ramp.ramp[248] = 0xF0;
  BYTE a[4] = {0, 0, 3, 0};
  const BYTE blue[2] = {0x1F, 0};
  ramp.Apply<10, 3>(a, blue);
  // Alpha rises from 3 to 15.
  EXPECT_EQ(15, a[2]);
  // The pattern at column 17, row 33 is entry 17.
  BYTE pattern[256] = {};
  pattern[17] = 255;
  const PatternFunctor pf{pattern};
  BYTE q[3] = {0, 0, 0};
  const BYTE white3[3] = {255, 255, 255};
  pf.Apply<5, 5>(q, white3, 17, 33);
  EXPECT_EQ((Bytes{255, 255, 255}), Bytes(q, q + 3));
  BYTE r[3] = {0, 0, 0};
  // Column 18 reads entry 18, which is 0, so nothing is drawn.
  pf.Apply<5, 5>(r, white3, 18, 33);
  EXPECT_EQ((Bytes{0, 0, 0}), Bytes(r, r + 3));
}

}  // namespace
