// The sprite shape fill and shape blend on the draw target.
#include "EffectReference.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/draw/effects/shape/ShapeSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using fxref::Image;

namespace {

class ShapeBlits : public ::testing::Test {
 protected:
  // The tables are built once for the whole suite, before any test runs.
  static void SetUpTestSuite() { BuildBlendTables(); }
};

// These are the pixel types compared against the model. ResultCodes below expects types under 3
// and type 9 to report 0 while leaving the target untouched.
const int kServed[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

// The colour is spread little-endian over four bytes. Types 10 and 11 then have their third byte
// forced to 15.
void ColourPixel(int type, uint32_t colour, uint8_t* c) {
  for (int i = 0; i < 4; ++i) c[i] = uint8_t(colour >> (8 * i));
  if (type == 10 || type == 11) c[2] = 15;
}

void RefFill(int t, uint8_t* d, uint32_t colour) {
  uint8_t c[4];
  ColourPixel(t, colour, c);
  // Types 3 and 4 write two bytes; types 5, 6, 10 and 11 write three; the rest write four. For
  // type 10, filling {1,2,3,4} with white gives {FF,FF,15,4}.
  const int n = t == 3 || t == 4 ? 2 : t == 5 || t == 6 || t == 10 || t == 11 ? 3 : 4;
  std::memcpy(d, c, n);
}

// The test covers every served type, both fill and blend, each geometry, and ratios around the 16
// boundary and above 256. The reference image comes from fxref::Blt with a per-pixel lambda that
// skips source pixels matching the key. The real call must return 0 and match it byte for byte.
TEST_F(ShapeBlits, FillAndBlendMatchModelOnEveryType) {
  std::mt19937 rng(51);
  for (int t : kServed)
    for (bool blend : {false, true})
      for (int ratio : {0, 15, 16, 128, 255, 256 + 200})
        for (const auto& g : fxref::kGeometries) {
          SCOPED_TRACE(std::to_string(t) + (blend ? " blend " : " fill ") + std::to_string(ratio) + " " + g.name);
          const uint32_t key = fxref::RandomKey(t, rng);
          const uint32_t colour = rng();
          Image src = fxref::MakeImage(t, 13, 11, 1), dst = fxref::MakeImage(t, 17, 15, 3);
          fxref::FillRandom(src, rng, true, key);
          fxref::FillRandom(dst, rng);
          Image want = dst;
          fxref::Blt(want, src, g.x, g.y, g.Src(), g.Size(), g.Clip(), [&](uint8_t* d, const uint8_t* s, int, int) {
            if (fxref::IsKey(t, s, key)) return;
            if (!blend) return RefFill(t, d, colour);
            uint8_t c[4];
            ColourPixel(t, colour, c);
            fxref::RatioPixel(t, t, d, c, ratio);
          });
          SurfaceInfo di = dst.Info(), si = src.Info();
          const int code = blend ? BlendShapeSurface(&di, t, &si, t, key, colour, ratio, g.x, g.y, g.Src(), g.Size(),
                                                     g.Clip())
                                 : FillShapeSurface(&di, t, &si, t, key, colour, g.x, g.y, g.Src(), g.Size(), g.Clip());
          ASSERT_EQ(0, code);
          ASSERT_EQ(want.data, dst.data);
        }
}

using Bytes = std::vector<uint8_t>;
// One draws a single 1x1 pixel with key 0 and no clipping rectangles, and returns the target's
// bytes.
Bytes One(bool blend, int t, Bytes dst, uint32_t colour, int ratio = 0) {
  Image d = fxref::MakeImage(t, 1, 1, 0), s = fxref::MakeImage(t, 1, 1, 0);
  // Only d.bytes bytes are copied, so a shorter type ignores any extra bytes given.
  std::copy(dst.begin(), dst.begin() + d.bytes, d.data.begin());
  s.data.assign(s.data.size(), 0x11);  // never the key 0
  SurfaceInfo di = d.Info(), si = s.Info();
  if (blend) BlendShapeSurface(&di, t, &si, t, 0, colour, ratio, 0, 0, nullptr, nullptr, nullptr);
  else FillShapeSurface(&di, t, &si, t, 0, colour, 0, 0, nullptr, nullptr, nullptr);
  return d.data;
}

TEST_F(ShapeBlits, Examples) {
  EXPECT_EQ((Bytes{0xFF, 0xFF}), One(false, 3, {1, 2}, 0xFFFFFF));
  EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0}), One(false, 7, {1, 2, 3, 4}, 0xFFFFFF));
  EXPECT_EQ((Bytes{0xFF, 0xFF, 15, 4}), One(false, 10, {1, 2, 3, 4}, 0xFFFFFF));
  EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0}), One(false, 12, {1, 2, 3, 4}, 0xFFFFFF));
  // Ratio 15 leaves {1,2} unchanged, while 255 gives the full colour.
  EXPECT_EQ((Bytes{1, 2}), One(true, 3, {1, 2}, 0xFFFF, 15));
  EXPECT_EQ((Bytes{0xFF, 0xFF}), One(true, 3, {1, 2}, 0xFFFF, 255));
  EXPECT_EQ((Bytes{1, 2, 3}), One(true, 5, {1, 2, 3}, 0xFFFFFF, 0));
  EXPECT_EQ((Bytes{1, 2, 3, 255}), One(true, 12, {1, 2, 3, 4}, 0x00FFFFFF, 255));
  EXPECT_EQ((Bytes{0x7D, 0xEF, 3, 4}), One(true, 10, {0, 0, 3, 4}, 0xFFFF, 255));
}

// Every pair of types from 0 to 13 is tried: differing types must report 2 and matching ones 0.
// The target must stay byte for byte as it was on a mismatch, and for types below 3 or type 9.
TEST_F(ShapeBlits, ResultCodes) {
  for (int s = 0; s <= 13; ++s)
    for (int d = 0; d <= 13; ++d) {
      Image src = fxref::MakeImage(s, 3, 3, 0), dst = fxref::MakeImage(d, 3, 3, 0);
      dst.data.assign(dst.data.size(), 0xA5);
      const Image before = dst;
      SurfaceInfo di = dst.Info(), si = src.Info();
      const int want = d == s ? 0 : 2;
      EXPECT_EQ(want, FillShapeSurface(&di, d, &si, s, 0x123, 0, 0, 0, nullptr, nullptr, nullptr)) << d << "," << s;
      EXPECT_EQ(want, BlendShapeSurface(&di, d, &si, s, 0x123, 0, 255, 0, 0, nullptr, nullptr, nullptr));
      if (d != s || d < 3 || d == 9) EXPECT_EQ(before.data, dst.data);
    }
}

TEST_F(ShapeBlits, DrawOnTheDrawTarget) {
  CFastPlane target, sprite, empty;
  ASSERT_EQ(0, target.CreateMemorySurface(4, 3, eSurface_ARGB8888));
  ASSERT_EQ(0, sprite.CreateMemorySurface(2, 2, eSurface_ARGB8888));
  BYTE* s = sprite.GetSurfaceInfo()->pSurface;
  for (int i = 0; i < 16; ++i) s[i] = 0x40;
  ASSERT_EQ(0, sprite.SetColorKeyRGB(RGB(1, 2, 3)));
  // In memory the key pixel is stored blue first, so RGB(1,2,3) appears as bytes 3, 2, 1.
  s[0] = 3, s[1] = 2, s[2] = 1;  // pixel (0,0) is the key colour

  // With no draw target, both calls must report 1. With a target, an uncreated plane must also
  // report 1.
  g_lpDrawTarget = nullptr;
  EXPECT_EQ(1, FillShapeBlt(&sprite, 0, 0, 0xFF00FF00));
  EXPECT_EQ(1, BlendShapeBlt(&sprite, 0, 0, 0xFF00FF00, 128));
  g_lpDrawTarget = &target;
  EXPECT_EQ(1, FillShapeBlt(&empty, 0, 0, 0xFF00FF00));
  // Drawing at (1,1) makes the 2x2 sprite cover (1,1) to (2,2). The pixel under its key stays at
  // the cleared value 0.
  EXPECT_EQ(0, FillShapeBlt(&sprite, 1, 1, 0xFF00FF00));
  const BYTE* t = target.GetSurfaceInfo()->pSurface;
  const int pitch = target.GetSurfaceInfo()->lPitch;
  auto px = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, t + y * pitch + x * 4, 4);
    return v;
  };
  EXPECT_EQ(0u, px(1, 1));  // under the key pixel
  EXPECT_EQ(0xFF00FF00u, px(2, 1));
  EXPECT_EQ(0xFF00FF00u, px(1, 2));
  EXPECT_EQ(0xFF00FF00u, px(2, 2));
  EXPECT_EQ(0u, px(0, 0));
  // The global is cleared so that no later test sees a pointer to this local target.
  g_lpDrawTarget = nullptr;
}

}  // namespace
