// Mosaic and negation of a rectangle, checked against a direct model of their rules.
#include "EffectReference.h"
#include "engine/draw/effects/mosaic/InPlaceEffectSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using fxref::Image;

namespace {

const int kTypes[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

// Bytes of a pixel a mosaic copy carries.
int MosaicBytes(int type) { return type == 10 || type == 11 ? 3 : fxref::BytesOf(type); }

// Clamps the rectangle to the image, then copies into each pixel its block's top-left corner. The
// corner is read from a copy taken before any change. Types 10 and 11 copy only 3 bytes, so byte 3
// keeps its own value.
void RefMosaic(Image& im, int step, RECT rc) {
  rc.left = std::max<LONG>(rc.left, 0);
  rc.top = std::max<LONG>(rc.top, 0);
  rc.right = std::min<LONG>(rc.right, im.width);
  rc.bottom = std::min<LONG>(rc.bottom, im.height);
  const Image before = im;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      // The corner is the rectangle's origin plus whole steps. For example, with left 2 and step
      // 3, x = 7 gives 2 + (5 / 3) * 3 = 5.
      const int cx = rc.left + (x - rc.left) / step * step, cy = rc.top + (y - rc.top) / step * step;
      std::memcpy(im.At(x, y), before.At(cx, cy), MosaicBytes(im.type));
    }
}

// Type 3 flips all 16 bits, while type 4 keeps bit 15. Types 5 to 8 flip three bytes and keep any
// byte 3. Types 10 and 11 flip the word and set byte 2 to 15. Types 12 and 13 flip three bytes and
// clear byte 3. Any other type is left unchanged.
void RefNegate(int type, uint8_t* p) {
  switch (type) {
    case 3: p[0] ^= 0xFF; p[1] ^= 0xFF; break;
    case 4: p[0] ^= 0xFF; p[1] ^= 0x7F; break;
    case 5: case 6: case 7: case 8: for (int i = 0; i < 3; ++i) p[i] ^= 0xFF; break;
    case 10: case 11: p[0] ^= 0xFF; p[1] ^= 0xFF; p[2] = 15; break;
    case 12: case 13: for (int i = 0; i < 3; ++i) p[i] ^= 0xFF; p[3] = 0; break;
  }
}

struct RectCase {
  const char* name;
  bool hasRect;
  RECT rc;
};
const RectCase kRects[] = {
    {"whole plane", false, {}},
    {"inside", true, {2, 1, 12, 11}},
    {"partly outside", true, {-3, -2, 9, 40}},
    {"wholly outside", true, {30, 0, 40, 5}},
    {"inverted", true, {8, 8, 3, 3}},
};

// Step 100 exceeds the 14x12 image, so the whole rectangle becomes one block. Any byte written
// outside the model's pixels fails the comparison of the whole data.
TEST(InPlaceEffects, MosaicMatchesModelForEveryTypeStepAndRect) {
  std::mt19937 rng(7);
  for (int type : kTypes)
    for (int step : {1, 2, 3, 4, 7, 13, 100})
      for (const RectCase& rc : kRects) {
        SCOPED_TRACE(std::to_string(type) + " step " + std::to_string(step) + " " + rc.name);
        Image im = fxref::MakeImage(type, 14, 12, 3);
        fxref::FillRandom(im, rng);
        Image want = im;
        const RECT whole{0, 0, im.width, im.height};
        RefMosaic(want, step, rc.hasRect ? rc.rc : whole);
        SurfaceInfo si = im.Info();
        // A null rectangle stands for the whole image, which matches the model's whole rectangle.
        MosaicSurface(&si, type, step, rc.hasRect ? &rc.rc : nullptr);
        ASSERT_EQ(want.data, im.data);
      }
}

// Byte 0 holds x and byte 1 holds y. Blocks start at 0, 4 and 8, so pixel (9,6) takes (8,4), for
// example.
TEST(InPlaceEffects, MosaicBlocksOfTenByTenWithStepFour) {
  Image im = fxref::MakeImage(3, 10, 10, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      im.At(x, y)[0] = uint8_t(x);
      im.At(x, y)[1] = uint8_t(y);
    }
  SurfaceInfo si = im.Info();
  MosaicSurface(&si, 3, 4, nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(x / 4 * 4, im.At(x, y)[0]);
      EXPECT_EQ(y / 4 * 4, im.At(x, y)[1]);
    }
}

// The image is type 3 throughout. The third call names type 2 for the same pixels, and that must
// change nothing either.
TEST(InPlaceEffects, MosaicOfNonPositiveStepOrPaletteTypeChangesNothing) {
  std::mt19937 rng(3);
  Image im = fxref::MakeImage(3, 6, 6, 0);
  fxref::FillRandom(im, rng);
  const Image before = im;
  SurfaceInfo si = im.Info();
  MosaicSurface(&si, 3, 0, nullptr);
  MosaicSurface(&si, 3, -4, nullptr);
  MosaicSurface(&si, 2, 3, nullptr);
  EXPECT_EQ(before.data, im.data);
}

TEST(InPlaceEffects, NegationMatchesModelForEveryTypeAndRect) {
  std::mt19937 rng(11);
  for (int type : kTypes)
    for (const RectCase& rc : kRects) {
      SCOPED_TRACE(std::to_string(type) + " " + rc.name);
      Image im = fxref::MakeImage(type, 19, 9, 2);
      fxref::FillRandom(im, rng);
      Image want = im;
      const RECT r = rc.hasRect ? rc.rc : RECT{0, 0, im.width, im.height};
      // The rectangle is clamped inline. The inverted and wholly-outside cases leave these loops
      // empty, so no bytes may change.
      for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, im.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, im.width); ++x)
          RefNegate(type, want.At(x, y));
      SurfaceInfo si = im.Info();
      FlushSurface(&si, type, rc.hasRect ? &rc.rc : nullptr);
      ASSERT_EQ(want.data, im.data);
    }
}

TEST(InPlaceEffects, TwoNegationsRestoreOpaqueTypesAndFixAlpha) {
  std::mt19937 rng(5);
  for (int type : kTypes) {
    SCOPED_TRACE(type);
    Image im = fxref::MakeImage(type, 5, 3, 0);
    fxref::FillRandom(im, rng);
    const Image before = im;
    SurfaceInfo si = im.Info();
    FlushSurface(&si, type, nullptr);
    FlushSurface(&si, type, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // Only the colour bytes must return, which means 2 for types 10 and 11 and 3 for types 12
        // and 13. Byte 2 of types 10 and 11 is left at 15, and byte 3 of types 12 and 13 at 0.
        const int colourBytes = type == 10 || type == 11 ? 2 : type >= 12 ? 3 : fxref::BytesOf(type);
        EXPECT_EQ(0, std::memcmp(before.At(x, y), im.At(x, y), colourBytes));
        if (type == 10 || type == 11) EXPECT_EQ(15, im.At(x, y)[2]);
        if (type == 12 || type == 13) EXPECT_EQ(0, im.At(x, y)[3]);
      }
  }
  // Bit 15: kept on type 4, flipped on type 11.
  Image a = fxref::MakeImage(4, 1, 1, 0), b = fxref::MakeImage(11, 1, 1, 0);
  // Word 0x8000 on type 4 flips its low 15 bits to 0xFFFF and keeps bit 15. On type 11 the whole
  // word flips to 0x7FFF, byte 2 goes from 3 to 15, and byte 3 keeps 9.
  a.data = {0x00, 0x80};
  b.data = {0x00, 0x80, 3, 9};
  SurfaceInfo sa = a.Info(), sb = b.Info();
  FlushSurface(&sa, 4, nullptr);
  FlushSurface(&sb, 11, nullptr);
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF}), a.data);
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x7F, 15, 9}), b.data);
}

}  // namespace
