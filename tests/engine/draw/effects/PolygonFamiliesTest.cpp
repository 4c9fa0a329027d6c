// The pixel work of the three polygon families (the plane's keyed polygon blit, the keyed
// ratio blend, the ratio add) on every served pair of surface types, against plain-integer
// models applied over the rasteriser's own coverage.
#include "AddSubReference.h"
#include "EffectReference.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/effects/rotate/PolygonScanLoop.h"
#include "engine/draw/effects/rotate/PolygonSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using fxref::Image;

// A destination type number d and a source type number s, in the order PolygonSurface takes them.
struct Pair {
  int d, s;
};

// clang-format off
const Pair kBlendServed[] = {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
                             {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13}};
// These pairs are checked only through the Key family. Each has an alpha destination (10 to 13)
// under a source without alpha, while the kBlendServed pairs go through all three families.
const Pair kKeyOnlyServed[] = {{10, 3}, {11, 4}, {12, 5}, {12, 6}, {13, 5}, {13, 6}, {12, 7}, {12, 8}, {13, 7}, {13, 8}};
// clang-format on

uint32_t Value(const uint8_t* p, int bytes) {
  // Starts at zero so that for 2- and 3-byte pixels the bytes memcpy does not fill stay zero, and
  // Value agrees with what SetValue wrote back.
  uint32_t v = 0;
  std::memcpy(&v, p, size_t(bytes));
  return v;
}
// Writes only the first bytes of v, so a 2- or 3-byte pixel never spills into its neighbour.
void SetValue(uint8_t* p, int bytes, uint32_t v) { std::memcpy(p, &v, size_t(bytes)); }

// Types 10 to 13 count as carrying alpha, and no served pair uses a type above 13.
bool IsAlpha(int t) { return t >= 10; }
// Byte positions of red and blue in the 24- and 32-bit types.
int RedByte(int t) { return t == 6 || t == 8 || t == 13 ? 0 : 2; }

// The plane's polygon blit on one pixel.
void KeyModel(int dt, int st, uint8_t* d, const uint8_t* s, uint32_t key) {
  // A mixed pair with an alpha source goes wholly through the alpha model and the key is never
  // tested. So 4 <- 11 in WorkedPixels clears bit 15 rather than keying.
  if (dt != st && IsAlpha(st)) return fxref::AlphaPixel(dt, st, d, s);
  // A source pixel that matches the key leaves the destination pixel exactly as it was.
  if (fxref::IsKey(st, s, key)) return;
  if (dt == st) {
    // Bytes copied for equal types are 2 for types 3 and 4, 3 for types 5, 6, 10 and 11, and
    // otherwise 4. So 10 <- 10 and 11 <- 11 leave destination byte 3 alone.
    const int n = dt == 3 || dt == 4 ? 2 : dt == 5 || dt == 6 || dt == 10 || dt == 11 ? 3 : 4;
    std::memcpy(d, s, size_t(n));
    return;
  }
  // For a 16-bit source into type 10 or 11, the word is copied unchanged, byte 2 becomes 15 and
  // byte 3 is kept. {0, 0, 3, 7} under {0x34, 0x92} gives {0x34, 0x92, 15, 7}.
  if (dt == 10 || dt == 11) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = 15;
    return;
  }
  // The remaining pairs are 24/32-bit into 12 or 13. Red and blue land on each type's own byte and
  // byte 3 becomes 255, so 13 <- 7 with source {1, 2, 3, 4} gives {3, 2, 1, 255}.
  d[RedByte(dt)] = s[RedByte(st)];
  d[1] = s[1];
  d[2 - RedByte(dt)] = s[2 - RedByte(st)];
  d[3] = 255;
}

// Handles one pixel per family. Key ignores the ratio, and BlendKey skips key pixels before the
// ratio model. Add reads both pixels as integers of their own widths, runs the add/sub reference
// with the shown flags, and writes the result back at the destination width.
void Model(PolygonFamily f, int dt, int st, uint8_t* d, const uint8_t* s, uint32_t key, int ratio) {
  switch (f) {
    case PolygonFamily::Key: return KeyModel(dt, st, d, s, key);
    case PolygonFamily::BlendKey:
      if (fxref::IsKey(st, s, key)) return;
      return fxref::RatioPixel(dt, st, d, s, ratio);
    case PolygonFamily::Add: {
      const int db = fxref::BytesOf(dt), sb = fxref::BytesOf(st);
      SetValue(d, db,
               addsubref::Pixel({false, false, true}, dt, st, Value(d, db), Value(s, sb), unsigned(ratio), 0));
      return;
    }
  }
}

// One outline pair: src and dst list matching corners in the same order. clip counts only when
// hasClip is set, and edge is passed on as the edge-flag byte.
struct Shape {
  const char* name;
  std::vector<POINT> src, dst;
  bool hasClip;
  RECT clip;
  int edge;
};

// Destination 17 x 16, source 13 x 11.
const Shape kShapes[] = {
    {"unturned box", {{0, 0}, {9, 0}, {9, 6}, {0, 6}}, {{3, 2}, {12, 2}, {12, 9}, {3, 9}}, false, {}, 0},
    {"turned and zoomed", {{1, 1}, {11, 1}, {11, 9}, {1, 9}}, {{8, 1}, {16, 7}, {10, 15}, {2, 9}}, false, {}, 0},
    {"turned, clipped, edge flag", {{1, 1}, {11, 1}, {11, 9}, {1, 9}}, {{8, -2}, {19, 7}, {10, 18}, {-2, 9}}, true,
     {4, 3, 14, 12}, 1},
    {"mirrored triangle", {{12, 0}, {0, 0}, {0, 10}}, {{1, 1}, {15, 4}, {5, 14}}, false, {}, 0},
    {"over every edge", {{0, 0}, {12, 0}, {12, 10}, {0, 10}}, {{-5, -3}, {22, -6}, {25, 20}, {-8, 19}}, false, {}, 0},
};

// Functor handed to the rasteriser; each call stores the destination and source byte offsets from
// the start of the two probe buffers.
struct Coverage {
  const Image* dst;
  const Image* src;
  std::vector<std::pair<size_t, size_t>>* out;  // byte offsets of destination and source pixel
  void operator()(BYTE* d, const BYTE* s) const {
    out->push_back({size_t(d - dst->data.data()), size_t(s - src->data.data())});
  }
};

// The expected picture: the model run over the pixels that the rasteriser covers.
Image Expected(PolygonFamily f, const Image& dst, const Image& src, const Shape& sh, uint32_t key, int ratio) {
  std::vector<std::pair<size_t, size_t>> cov;
  // The probes are type 12, four bytes a pixel, matching the <4, 4> instantiation, so an offset
  // maps back to a pixel by dividing its column part by 4. Applying this coverage to the real
  // types takes it to be the same for every pixel type.
  Image probeD = fxref::MakeImage(12, dst.width, dst.height, 0);
  Image probeS = fxref::MakeImage(12, src.width, src.height, 0);
  SurfaceInfo di = probeD.Info(), si = probeS.Info();
  PolygonScanLoop<4, 4>(Coverage{&probeD, &probeS, &cov}, &si, &di, sh.src.data(), sh.dst.data(),
                        sh.hasClip ? &sh.clip : nullptr, BYTE(sh.edge), int(sh.dst.size()));
  // Starts from a copy of dst, so every pixel the rasteriser does not cover must come out
  // unchanged.
  Image want = dst;
  for (const auto& [dOff, sOff] : cov) {
    // An offset of 3 * pitch + 20 gives dx 5 and dy 3.
    const int dx = int(dOff % probeD.pitch) / 4, dy = int(dOff / probeD.pitch);
    const int sx = int(sOff % probeS.pitch) / 4, sy = int(sOff / probeS.pitch);
    // Reads from the real source and writes into want, pixel by pixel in the order the rasteriser
    // visited them.
    Model(f, dst.type, src.type, want.At(dx, dy), src.At(sx, sy), key, ratio);
  }
  return want;
}

class PolygonFamilies : public ::testing::Test {
 protected:
  // The tables are built once, before any test of the suite runs.
  static void SetUpTestSuite() { BuildBlendTables(); }

  static void Check(PolygonFamily f, const Pair& p, const std::vector<int>& ratios) {
    // The seed is tied to family, destination and source, so each combination draws its own
    // reproducible stream; d 5 and s 12 add 112 to 1000 times the family number.
    std::mt19937 rng(unsigned(int(f) * 1000 + p.d * 20 + p.s));
    for (int ratio : ratios)
      for (const Shape& sh : kShapes) {
        SCOPED_TRACE(std::to_string(p.d) + " <- " + std::to_string(p.s) + " ratio " + std::to_string(ratio) + " " +
                     sh.name);
        // A fresh key is drawn for the source type for every ratio and shape.
        const uint32_t key = fxref::RandomKey(p.s, rng);
        Image src = fxref::MakeImage(p.s, 13, 11, 3), dst = fxref::MakeImage(p.d, 17, 16, 2);
        // The key is passed to the source fill for Key and BlendKey but not for Add.
        fxref::FillRandom(src, rng, f != PolygonFamily::Add, key);
        fxref::FillRandom(dst, rng);
        // Worked out before PolygonSurface runs, since that call writes into dst.
        const Image want = Expected(f, dst, src, sh, key, ratio);
        const Image srcBefore = src;
        SurfaceInfo di = dst.Info(), si = src.Info();
        ASSERT_EQ(eBlt_OK, PolygonSurface(f, &di, p.d, &si, p.s, key, ratio, sh.src.data(), sh.dst.data(),
                                          sh.hasClip ? &sh.clip : nullptr, sh.edge, int(sh.dst.size())));
        // Whole buffers are compared, so a stray write into padding also fails.
        ASSERT_EQ(want.data, dst.data);
        // The source must never be written.
        ASSERT_EQ(srcBefore.data, src.data);
      }
  }
};

// Values past 255 and a negative one are included; the checks only require the code to agree with
// the model on them.
const std::vector<int> kRatios = {0, 1, 15, 16, 17, 31, 32, 128, 200, 239, 240, 254, 255, 256, 256 + 77, 511, -1};

TEST_F(PolygonFamilies, PlanePolygonBltMatchesTheModel) {
  // Key ignores the ratio, so a single value is enough.
  for (const Pair& p : kBlendServed) Check(PolygonFamily::Key, p, {255});
  for (const Pair& p : kKeyOnlyServed) Check(PolygonFamily::Key, p, {255});
}

TEST_F(PolygonFamilies, KeyedBlendMatchesTheModel) {
  for (const Pair& p : kBlendServed) Check(PolygonFamily::BlendKey, p, kRatios);
}

TEST_F(PolygonFamilies, RatioAddMatchesTheModel) {
  for (const Pair& p : kBlendServed) Check(PolygonFamily::Add, p, kRatios);
}

// Pairs outside a family: two different types answer 2, two equal types 0; nothing changes.
TEST_F(PolygonFamilies, UnservedPairs) {
  // code is the value PolygonSurface must return for the pair.
  struct Case {
    PolygonFamily f;
    int d, s, code;
  } cases[] = {
      {PolygonFamily::Key, 3, 4, 2},       {PolygonFamily::Key, 12, 13, 2},     {PolygonFamily::Key, 3, 11, 2},
      {PolygonFamily::Key, 5, 6, 2},       {PolygonFamily::Key, 10, 4, 2},      {PolygonFamily::Key, 12, 3, 2},
      {PolygonFamily::Key, 2, 2, 0},       {PolygonFamily::Key, 9, 9, 0},       {PolygonFamily::Key, 1, 1, 0},
      {PolygonFamily::BlendKey, 3, 4, 2},  {PolygonFamily::BlendKey, 10, 3, 2}, {PolygonFamily::BlendKey, 12, 13, 2},
      {PolygonFamily::BlendKey, 12, 5, 2}, {PolygonFamily::BlendKey, 2, 2, 0},  {PolygonFamily::Add, 3, 4, 2},
      {PolygonFamily::Add, 10, 3, 2},      {PolygonFamily::Add, 12, 13, 2},     {PolygonFamily::Add, 13, 8, 2},
      {PolygonFamily::Add, 2, 2, 0},       {PolygonFamily::Add, 0, 0, 0},       {PolygonFamily::Add, 3, 14, 2},
  };
  std::mt19937 rng(3);
  for (const Case& c : cases) {
    Image src = fxref::MakeImage(c.s, 13, 11, 0), dst = fxref::MakeImage(c.d, 17, 16, 0);
    fxref::FillRandom(src, rng);
    fxref::FillRandom(dst, rng);
    const Image before = dst;
    SurfaceInfo di = dst.Info(), si = src.Info();
    // The turned and zoomed outline, always drawn with no clip, key 0 and ratio 128.
    const Shape& sh = kShapes[1];
    EXPECT_EQ(c.code, PolygonSurface(c.f, &di, c.d, &si, c.s, 0, 128, sh.src.data(), sh.dst.data(), nullptr, 0, 4))
        << int(c.f) << ": " << c.d << " <- " << c.s;
    // Even where the code is 0, the destination must stay unchanged.
    EXPECT_EQ(before.data, dst.data);
  }
}

// Worked pixels: a 1 x 1 source drawn as the unturned box (0, 0)-(1, 1).
std::vector<uint8_t> One(PolygonFamily f, int dt, int st, std::vector<uint8_t> d, std::vector<uint8_t> s, int ratio,
                         uint32_t key = 0x00ABCDEF) {
  // A 2 x 2 destination with every pixel set to d, under a single source pixel s.
  Image dst = fxref::MakeImage(dt, 2, 2, 0), src = fxref::MakeImage(st, 1, 1, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) std::memcpy(dst.At(x, y), d.data(), size_t(dst.bytes));
  std::memcpy(src.At(0, 0), s.data(), size_t(src.bytes));
  SurfaceInfo di = dst.Info(), si = src.Info();
  // All source corners are (0, 0), so every covered pixel reads the one source pixel.
  const POINT sp[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, dp[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(0, PolygonSurface(f, &di, dt, &si, st, key, ratio, sp, dp, nullptr, 0, 4));
  // All four pixels must end equal. That holds when the box covers all of them or when the result
  // leaves the pixel as it was; pixel (0, 0) is returned.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(0, std::memcmp(dst.At(x, y), dst.At(0, 0), size_t(dst.bytes)));
  return std::vector<uint8_t>(dst.At(0, 0), dst.At(0, 0) + dst.bytes);
}

using Bytes = std::vector<uint8_t>;
// Short names for the three families, used in the worked pixels.
constexpr PolygonFamily kKey = PolygonFamily::Key, kBlend = PolygonFamily::BlendKey, kAdd = PolygonFamily::Add;

TEST_F(PolygonFamilies, WorkedPixels) {
  // Plane polygon blit.
  EXPECT_EQ((Bytes{0xFF, 0x7F}), One(kKey, 4, 11, {0x00, 0x80}, {0xFF, 0xFF, 15, 9}, 255));  // bit 15 cleared
  EXPECT_EQ((Bytes{0x34, 0x12}), One(kKey, 4, 11, {0x34, 0x92}, {0xFF, 0xFF, 0, 9}, 255));   // alpha 0: kept, bit 15 cleared
  EXPECT_EQ((Bytes{1, 2, 3, 0x40}), One(kKey, 12, 12, {9, 9, 9, 9}, {1, 2, 3, 0x40}, 255));  // alpha copied
  EXPECT_EQ((Bytes{9, 9, 9, 9}), One(kKey, 12, 12, {9, 9, 9, 9}, {0xEF, 0xCD, 0xAB, 0x40}, 255));  // key on colour alone
  EXPECT_EQ((Bytes{0xEF, 0xCD, 0xAB, 1}), One(kKey, 7, 7, {9, 9, 9, 9}, {0xEF, 0xCD, 0xAB, 1}, 255));  // spare byte differs
  EXPECT_EQ((Bytes{9, 9, 9, 9}), One(kKey, 7, 7, {9, 9, 9, 9}, {0xEF, 0xCD, 0xAB, 0}, 255));
  EXPECT_EQ((Bytes{0x34, 0x92, 15, 7}), One(kKey, 11, 4, {0, 0, 3, 7}, {0x34, 0x92}, 255));  // word as it is, alpha 15
  EXPECT_EQ((Bytes{3, 2, 1, 255}), One(kKey, 13, 7, {0, 0, 0, 0}, {1, 2, 3, 4}, 255));        // red and blue swap
  EXPECT_EQ((Bytes{1, 2, 3, 0}), One(kKey, 7, 12, {9, 9, 9, 9}, {1, 2, 3, 255}, 255));

  // Keyed blend.
  EXPECT_EQ((Bytes{0x34, 0x12}), One(kBlend, 3, 3, {0x34, 0x12}, {0x34, 0x12}, 128));  // equal pixel kept exactly
  EXPECT_EQ((Bytes{0x34, 0x12}), One(kBlend, 3, 10, {0x34, 0x12}, {0xFF, 0xFF, 15, 0}, 16));  // level 0
  {
    const Bytes got = One(kBlend, 3, 10, {0, 0}, {0xFF, 0xFF, 15, 0}, 17);  // level 1: 31 / 15 = 2, 63 / 15 = 4
    // The word is read low byte first and packs fields of 5, 6 and 5 bits from the top, so 2, 4, 2
    // lands at shifts 11, 5 and 0.
    EXPECT_EQ(uint16_t((2 << 11) | (4 << 5) | 2), uint16_t(got[0] | (got[1] << 8)));
  }
  EXPECT_EQ((Bytes{5, 6, 7, 255}), One(kBlend, 12, 12, {5, 6, 7, 8}, {200, 200, 200, 0}, 255));  // alpha 0: colour kept
  EXPECT_EQ((Bytes{5, 6, 7, 0}), One(kBlend, 7, 7, {5, 6, 7, 8}, {200, 200, 200, 9}, 0));         // ratio 0
  EXPECT_EQ((Bytes{0x00, 0x7C, 9, 3}), One(kBlend, 11, 11, {0x00, 0xFC, 9, 3}, {1, 0, 0, 5}, 0));  // bit 15 lost, alpha kept
  EXPECT_EQ((Bytes{5, 6, 7, 8}), One(kBlend, 12, 12, {5, 6, 7, 8}, {0xEF, 0xCD, 0xAB, 0x11}, 255));  // key

  // Ratio add.
  EXPECT_EQ((Bytes{0x5C, 0xE7}), One(kAdd, 3, 3, {0, 0}, {0xFF, 0xFF}, 255));              // 28, 58, 28
  EXPECT_EQ((Bytes{0x5C, 0xE7}), One(kAdd, 3, 10, {0, 0}, {0xFF, 0xFF, 15, 0}, 255));
  {
    const Bytes got = One(kAdd, 3, 10, {0, 0}, {0xFF, 0xFF, 15, 0}, 128);  // 0x7BEF at level 14: 14, 28, 14
    EXPECT_EQ(uint16_t((14 << 11) | (28 << 5) | 14), uint16_t(got[0] | (got[1] << 8)));
  }
  EXPECT_EQ((Bytes{0xFF, 0x7F}), One(kAdd, 4, 11, {0, 0}, {0xFF, 0xFF, 15, 0}, 255));
  EXPECT_EQ((Bytes{0, 0}), One(kAdd, 3, 3, {0, 0}, {0xFF, 0xFF}, 31));
  EXPECT_EQ((Bytes{0, 0}), One(kAdd, 4, 4, {0, 0}, {0xFF, 0x7F}, 15));
  EXPECT_EQ((Bytes{0, 0}), One(kAdd, 3, 10, {0, 0}, {0xFF, 0xFF, 1, 0}, 255));
  EXPECT_EQ((Bytes{50, 50, 50}), One(kAdd, 5, 12, {0, 0, 0}, {200, 200, 200, 128}, 128));
  EXPECT_EQ((Bytes{1, 2, 3, 255}), One(kAdd, 12, 12, {1, 2, 3, 4}, {200, 200, 200, 128}, 256));  // ratio 0
  EXPECT_EQ((Bytes{0xEF, 0xCD, 0xAB, 4}), One(kAdd, 7, 7, {0, 0, 0, 4}, {0xEF, 0xCD, 0xAB, 0}, 511));  // key added
}

}  // namespace
