// Copying 32-bit ARGB pixels into every surface type, checked against the reference model and
// the import's own examples.
#include "BltReference.h"
#include "engine/draw/ARGBImport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using bltref::Image;

namespace {

// Fields go in order valid flag, pixel pointer, pitch and rectangle, as BltFamiliesTest's InfoOf
// names them, so the surface covers the whole image.
SurfaceInfo InfoOf(Image& im) {
  return SurfaceInfo{1, im.data.data(), im.pitch, {0, 0, im.width, im.height}};
}

using Bytes = std::vector<uint8_t>;

// Imports one source pixel into a one-pixel destination of type dstType at the origin, with no
// source rectangle, size or clip. The destination starts as four 0xAB bytes, so any byte the
// converter does not write shows up as 0xAB in the result.
Bytes One(int dstType, bool alpha, Bytes px) {
  Bytes d(4, 0xAB);
  SurfaceInfo si{1, px.data(), 4, {0, 0, 1, 1}};
  SurfaceInfo di{1, d.data(), 4, {0, 0, 1, 1}};
  ImportARGB32Surface(&si, alpha, &di, dstType, 0, 0, nullptr, nullptr, nullptr);
  return d;
}

TEST(ARGBImport, Examples) {
  // Worked channels: red 255 >> 3 is 31, green 128 >> 3 is 16 in five bits or 128 >> 2 is 32 in
  // six, and blue 64 >> 3 is 8.
  const Bytes px = {64, 128, 255, 128};  // B, G, R, A
  // 555: red 31, green 16, blue 8
  const int w555 = (31 << 10) | (16 << 5) | 8;
  // Type 11 puts the 555 word in bytes 0-1 and a four-bit alpha in byte 2. That alpha is 128 >> 4
  // = 8 when alpha is used and 15 when it is not. Byte 3 keeps its fill.
  EXPECT_EQ((Bytes{uint8_t(w555), uint8_t(w555 >> 8), 8, 0xAB}), One(11, true, px));
  EXPECT_EQ((Bytes{uint8_t(w555), uint8_t(w555 >> 8), 15, 0xAB}), One(11, false, px));
  const int w565 = (31 << 11) | (32 << 5) | 8;
  // Type 3 writes only the two-byte 565 word.
  EXPECT_EQ((Bytes{uint8_t(w565), uint8_t(w565 >> 8), 0xAB, 0xAB}), One(3, true, px));
  // Types 13 and 8 swap the red and blue bytes. Type 13 keeps alpha or writes 255 without it, and
  // type 8 always writes 0 in the top byte.
  EXPECT_EQ((Bytes{255, 128, 64, 128}), One(13, true, px));
  EXPECT_EQ((Bytes{255, 128, 64, 255}), One(13, false, px));
  EXPECT_EQ((Bytes{255, 128, 64, 0}), One(8, true, px));
  // Type 7 copies all four bytes either way, while type 12 replaces alpha with 255 when alpha is
  // off.
  EXPECT_EQ(px, One(7, true, px));
  EXPECT_EQ(px, One(7, false, px));
  EXPECT_EQ(px, One(12, true, px));
  EXPECT_EQ((Bytes{64, 128, 255, 255}), One(12, false, px));
  // Type 10 is the 565 word plus the same four-bit alpha byte as type 11.
  EXPECT_EQ((Bytes{uint8_t(w565), uint8_t(w565 >> 8), 8, 0xAB}), One(10, true, px));
  // Types 2 and 1 leave the destination unwritten.
  EXPECT_EQ(Bytes(4, 0xAB), One(2, true, px));
  EXPECT_EQ(Bytes(4, 0xAB), One(1, false, px));
}

// The named converters return 1 when the 4x4 source lands wholly outside the 4x4 destination (x 4,
// or y -4) and 0 when some part overlaps.
TEST(ARGBImport, NamedConvertersClipThemselves) {
  Image src = bltref::MakeImage(12, 4, 4, 0), dst11 = bltref::MakeImage(11, 4, 4, 0), dst13 = bltref::MakeImage(13, 4, 4, 0);
  SurfaceInfo si = InfoOf(src), d11 = InfoOf(dst11), d13 = InfoOf(dst13);
  EXPECT_EQ(1, ConvertARGBToRGB555A4(&si, &d11, 4, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, ConvertARGBToABGR(&si, &d13, 0, -4, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, ConvertARGBToRGB555A4(&si, &d11, 1, 1, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, ConvertARGBToABGR(&si, &d13, -1, 0, nullptr, nullptr, nullptr));
}

TEST(ARGBImport, EveryTypeMatchesReference) {
  std::mt19937 rng(5);
  struct G {
    int x, y;
    bool stretch;
  };
  // Negative offsets clip the left or top edge, and the stretched 23x7 size overhangs the 15x13
  // destination.
  const G geometries[] = {{0, 0, false}, {-2, 3, false}, {3, -1, true}, {-4, -4, true}};
  for (int d : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
    for (bool alpha : {false, true})
      for (const G& g : geometries) {
        SCOPED_TRACE(std::to_string(d) + (alpha ? " with alpha" : " without alpha"));
        Image src = bltref::MakeImage(12, 11, 9, 0);
        Image dst = bltref::MakeImage(d, 15, 13, int(rng() % 4));
        for (auto& b : src.data) b = uint8_t(rng());
        for (auto& b : dst.data) b = uint8_t(rng());
        Image want = dst;
        // The reference reads the source as type 12 with alpha, as type 7 without; type 7
        // takes the whole pixel.
        Image refSrc = src;
        refSrc.type = (alpha && d != 7) ? 12 : 7;
        const int size[2] = {23, 7};
        bltref::Blt(want, refSrc, g.x, g.y, nullptr, g.stretch ? size : nullptr, nullptr, false, 0);
        SurfaceInfo si = InfoOf(src), di = InfoOf(dst);
        ImportARGB32Surface(&si, alpha, &di, d, g.x, g.y, nullptr, g.stretch ? size : nullptr, nullptr);
        // The whole buffer is compared, so bytes outside the drawn area must keep their random
        // values too.
        ASSERT_TRUE(want.data == dst.data);
      }
}

}  // namespace
