/*
 * Checks the pixel value types byte by byte: CPixel16A's load, assignment and store of colour and
 * alpha, CPixel24's copies, and the byte order of the 32-bit store helpers.
 */
#include "engine/draw/CPixel16A.h"
#include "engine/draw/CPixel24.h"
#include "engine/draw/StorePixel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Bytes 0 and 1 hold the little-endian colour and byte 2 the alpha. Neither assignment nor StoreTo
// carries the fourth byte.
TEST(PixelValueTypes, Pixel16ANeverTouchesItsFourthByte) {
  Bytes mem = {1, 2, 3, 0x77};
  CPixel16A p = CPixel16A::Load(mem.data());
  EXPECT_EQ(0x0201, p.wColor);
  EXPECT_EQ(3, p.byAlpha);
  CPixel16A o = CPixel16A::FromOpaque(0xBEEF);
  EXPECT_EQ(15, o.byAlpha);
  o.byUnused = 0x11;
  p = o;
  EXPECT_EQ(0xBEEF, p.wColor);
  EXPECT_EQ(15, p.byAlpha);
  EXPECT_NE(0x11, p.byUnused);
  p.StoreTo(mem.data());
  EXPECT_EQ((Bytes{0xEF, 0xBE, 15, 0x77}), mem);
}

TEST(PixelValueTypes, Pixel24CopiesBytesInOrder) {
  CPixel24 a;
  a.b[0] = 1, a.b[1] = 2, a.b[2] = 3;
  CPixel24 b(a);
  CPixel24 c;
  c = b;
  EXPECT_EQ((Bytes{1, 2, 3}), Bytes(c.b, c.b + 3));
}

TEST(PixelValueTypes, Stores32) {
  BYTE p[4] = {9, 9, 9, 9};
  StorePixel32(p, 1, 2, 3);
  EXPECT_EQ((Bytes{1, 2, 3, 0}), Bytes(p, p + 4));
  StorePixelARGB(p, 10, 20, 30);  // red, green, blue into bytes B, G, R, A
  EXPECT_EQ((Bytes{30, 20, 10, 255}), Bytes(p, p + 4));
  StorePixelABGR(p, 10, 20, 30);
  EXPECT_EQ((Bytes{10, 20, 30, 255}), Bytes(p, p + 4));
}

}  // namespace
