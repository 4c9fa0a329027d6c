/*
 * Tests ClearSurface, which fills a rectangle of a raw surface with a pixel value laid out in the
 * bytes of the surface type, and clips the rectangle to the surface. It also tests several named
 * pixel converters. Each buffer starts as 0xEE bytes with padded rows, so a write outside the
 * rectangle or into the padding shows up.
 */
#include "engine/draw/ClearSurface.h"

#include "engine/draw/PixelConverters.h"
#include "engine/draw/SurfaceType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Buf {
  int w, h, bytes, pitch;
  std::vector<BYTE> data;
  SurfaceInfo info;
  // The pitch is three bytes wider than the row, and that padding must stay 0xEE. The info covers
  // the whole buffer.
  Buf(int w_, int h_, int bytes_) : w(w_), h(h_), bytes(bytes_), pitch(w_ * bytes_ + 3), data(size_t(pitch) * h_, 0xEE) {
    info = SurfaceInfo{1, data.data(), pitch, {0, 0, w, h}};
  }
  const BYTE* At(int x, int y) const { return data.data() + y * pitch + x * bytes; }
};

bool InRect(int x, int y, const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

struct ClearCase {
  int type;
  DWORD fill;
  std::vector<BYTE> pixel;  // what a filled pixel holds; 0xEE bytes are left as they were
};

TEST(ClearSurface, EveryTypeInsideTheRectangleOnly) {
  // Expected bytes are the fill in little-endian order. 565 keeps the low 16 bits, so 0xABCD1234
  // gives 34 12. Both 24-bit types write the same three bytes. Only XRGB8888 writes the top byte
  // (0x44); XBGR, ARGB and ABGR write 0 there, even given 0xFF. The A4 types write two bytes and a
  // zero, and leave the fourth untouched.
  const ClearCase cases[] = {
      {eSurface_RGB565, 0xABCD1234, {0x34, 0x12}},
      {eSurface_RGB555, 0x00001234, {0x34, 0x12}},
      {eSurface_RGB888, 0x00112233, {0x33, 0x22, 0x11}},
      {eSurface_BGR888, 0x00112233, {0x33, 0x22, 0x11}},
      {eSurface_XRGB8888, 0x44112233, {0x33, 0x22, 0x11, 0x44}},
      {eSurface_XBGR8888, 0x00112233, {0x33, 0x22, 0x11, 0x00}},
      {eSurface_RGB565A4, 0x00005678, {0x78, 0x56, 0x00, 0xEE}},
      {eSurface_RGB555A4, 0x00005678, {0x78, 0x56, 0x00, 0xEE}},
      {eSurface_ARGB8888, 0x00112233, {0x33, 0x22, 0x11, 0x00}},
      {eSurface_ABGR8888, 0xFF112233, {0x33, 0x22, 0x11, 0x00}},
  };
  // The rectangles cover a rectangle inside the surface, one with a negative corner, one past the
  // right and bottom, and the exact 23x6 size.
  const RECT rects[] = {{3, 1, 20, 4}, {-5, -5, 4, 3}, {18, 2, 40, 40}, {0, 0, 23, 6}};
  for (const auto& c : cases)
    for (const RECT& rc : rects) {
      SCOPED_TRACE("type " + std::to_string(c.type) + " rect " + std::to_string(rc.left) + "," + std::to_string(rc.right));
      const int bytes = GetSurfaceBytesPerPixel(c.type);
      Buf b(23, 6, bytes);
      ClearSurface(&b.info, c.type, c.fill, &rc);
      for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) {
          const BYTE* p = b.At(x, y);
          for (int i = 0; i < bytes; ++i) ASSERT_EQ(InRect(x, y, rc) ? c.pixel[i] : 0xEE, p[i]) << x << "," << y << " byte " << i;
        }
        // The row padding must never be written.
        for (int i = b.w * bytes; i < b.pitch; ++i) ASSERT_EQ(0xEE, b.data[y * b.pitch + i]);
      }
    }
}

TEST(ClearSurface, NullRectangleIsTheWholePlane) {
  Buf b(7, 3, 2);
  // Only the low byte, 0x02, is checked for every pixel.
  ClearSurface(&b.info, eSurface_RGB565, 0x0102, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(0x02, b.At(x, y)[0]);
}

TEST(ClearSurface, TypesWithoutFillAndEmptyRectanglesWriteNothing) {
  // These type numbers have no fill, so the buffer stays all 0xEE.
  for (int type : {0, 1, 2, 9, 14}) {
    Buf b(5, 5, 4);
    ClearSurface(&b.info, type, 0, nullptr);
    EXPECT_EQ(std::vector<BYTE>(b.data.size(), 0xEE), b.data) << type;
  }
  Buf b(5, 5, 2);
  // One rectangle starts at the right edge and one is inverted, so neither writes anything.
  const RECT outside = {5, 0, 9, 5}, inverted = {4, 4, 1, 5};
  ClearSurface(&b.info, eSurface_RGB565, 0, &outside);
  ClearSurface(&b.info, eSurface_RGB565, 0, &inverted);
  EXPECT_EQ(std::vector<BYTE>(b.data.size(), 0xEE), b.data);
}

TEST(PixelConverters, NamedConvertersFollowTheRules) {
  const BYTE white565[2] = {0xFF, 0xFF};
  BYTE d[4] = {0xAB, 0xAB, 0xAB, 0xAB};
  EXPECT_EQ(d, Convert565ToRGB888(d, white565));
  // 5-bit white becomes 31<<3 = 248 and 6-bit white 63<<2 = 252, with no low bits filled. The
  // fourth byte stays 0xAB, and the call returns d.
  EXPECT_EQ((std::vector<BYTE>{248, 252, 248, 0xAB}), std::vector<BYTE>(d, d + 4));
  Convert565ToXBGR(d, white565);
  EXPECT_EQ((std::vector<BYTE>{248, 252, 248, 0}), std::vector<BYTE>(d, d + 4));
  Convert565To555(d, white565);
  EXPECT_EQ(0x7FFF, d[0] | d[1] << 8);
  // The bytes make 0xFC00: bit 15 plus red 31. The 565 result, 0xF800, keeps only the red.
  const BYTE red555[2] = {0x00, 0xFC};  // bit 15 and red
  Convert555To565(d, red555);
  EXPECT_EQ(0xF800, d[0] | d[1] << 8);
  const BYTE xrgb[4] = {0x08, 0x0C, 0xF8, 0x77};
  ConvertXRGBTo565(d, xrgb);
  // The source bytes are B=0x08, G=0x0C, R=0xF8. In 565, R>>3 = 31, G>>2 = 3 and B>>3 = 1; in 555,
  // green is 0x0C>>3 = 1.
  EXPECT_EQ((31 << 11) | (3 << 5) | 1, d[0] | d[1] << 8);
  ConvertXRGBTo555(d, xrgb);
  EXPECT_EQ((31 << 10) | (1 << 5) | 1, d[0] | d[1] << 8);
}

}  // namespace
