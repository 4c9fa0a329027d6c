// Colour keys, colour fills and keyed fast copies of the DirectDraw layer, and GDI's SetPixel
// on a surface DC.
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class DirectDrawKeyFillTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::ResetDisplay(); }
  void TearDown() override {
    for (IDirectDrawSurface* s : made) s->Release();
    if (dd) dd->Release();
    testing_hooks::ResetDisplay();
  }
  void Start(int bpp) {
    testing_hooks::SetDesktopBitsPerPixel(bpp);
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
  }
  IDirectDrawSurface* Surface(int w, int h) {
    DDSURFACEDESC d{};
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = (DWORD)w;
    d.dwHeight = (DWORD)h;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    made.push_back(s);
    return s;
  }
  // Raw pixel bytes of (x, y).
  static DWORD Get(IDirectDrawSurface* s, int x, int y) {
    DDSURFACEDESC d{};
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const int b = (int)d.ddpfPixelFormat.dwRGBBitCount / 8;
    DWORD v = 0;
    std::memcpy(&v, static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * b, (size_t)b);
    s->Unlock(nullptr);
    return v;
  }
  static void Put(IDirectDrawSurface* s, int x, int y, DWORD v) {
    DDSURFACEDESC d{};
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const int b = (int)d.ddpfPixelFormat.dwRGBBitCount / 8;
    std::memcpy(static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * b, &v, (size_t)b);
    s->Unlock(nullptr);
  }
  IDirectDraw* dd = nullptr;
  std::vector<IDirectDrawSurface*> made;
};

TEST_F(DirectDrawKeyFillTest, ColourFillCoversTheRectangleCutToTheSurface) {
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    TearDown();
    made.clear();
    dd = nullptr;
    Start(bpp);
    IDirectDrawSurface* s = Surface(5, 4);
    DDBLTFX fx{sizeof(DDBLTFX), 0x00A1B2C3u & (bpp == 32 ? 0xFFFFFFFFu : (1u << bpp) - 1)};
    RECT r{3, -2, 9, 2};
    ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Get(s, x, y), (x >= 3 && y < 2) ? fx.dwFillColor : 0u) << x << "," << y;
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(Get(s, 0, 3), fx.dwFillColor);
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  }
}

TEST_F(DirectDrawKeyFillTest, SourceKeyIsKeptAndRemoved) {
  Start(16);
  IDirectDrawSurface* s = Surface(2, 2);
  DDCOLORKEY k{};
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
  DDCOLORKEY set{0x1234, 0x1234};
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
  EXPECT_EQ(k.dwColorSpaceLowValue, 0x1234u);
  EXPECT_EQ(k.dwColorSpaceHighValue, 0x1234u);
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
}

// The keyed fast copy skips source pixels equal to the key: at 16 and 32 bits by their colour
// bits, at 24 bits by the three bytes, at 8 bits by the byte. Without a key, or without the
// flag, every pixel is copied.
TEST_F(DirectDrawKeyFillTest, KeyedFastCopySkipsKeyPixels) {
  struct Case {
    int bpp;
    DWORD key, keyedPixel, otherPixel;
  };
  const Case cases[] = {
      {8, 0x07, 0x07, 0x08},
      {16, 0x001F, 0x001F, 0xF800},
      {24, 0x00FF00, 0x00FF00, 0xFF00FF},
      // The top byte carries nothing: a pixel that differs only there is still the key.
      {32, 0x0000FF, 0xAB0000FF, 0x000000FE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bpp);
    TearDown();
    made.clear();
    dd = nullptr;
    Start(c.bpp);
    IDirectDrawSurface* src = Surface(2, 1);
    IDirectDrawSurface* dst = Surface(4, 1);
    Put(src, 0, 0, c.keyedPixel);
    Put(src, 1, 0, c.otherPixel);
    DDBLTFX fx{sizeof(DDBLTFX), 0x55};
    ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    // No key set yet: the flag alone copies everything.
    ASSERT_EQ(dst->BltFast(2, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(Get(dst, 2, 0), c.keyedPixel);
    DDCOLORKEY key{c.key, c.key};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Get(dst, 0, 0), 0x55u);
    EXPECT_EQ(Get(dst, 1, 0), c.otherPixel);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Get(dst, 0, 0), c.keyedPixel);
  }
}

// Whole rows against a pixel-by-pixel model: a key range over wide rows (the row loops work
// in blocks), a stretched copy, and a copy inside one surface whose rectangles overlap,
// which reads the source as it was before the copy.
TEST_F(DirectDrawKeyFillTest, RowCopiesMatchThePixelModel) {
  for (int bpp : {16, 32}) {
    SCOPED_TRACE(bpp);
    TearDown();
    made.clear();
    dd = nullptr;
    Start(bpp);
    const int w = 37, h = 5;
    IDirectDrawSurface* src = Surface(w, h);
    IDirectDrawSurface* dst = Surface(w, h);
    auto value = [&](int x, int y) { return DWORD((x * 7 + y * 13) % 11) | (bpp == 32 ? 0xAB000000u : 0u); };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(src, x, y, value(x, y));
    DDCOLORKEY range{3, 6};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &range), DD_OK);
    DDBLTFX fx{sizeof(DDBLTFX), 0x99};
    ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const DWORD v = value(x, y), colour = v & 0xFFFFFF;
        EXPECT_EQ(Get(dst, x, y), (colour >= 3 && colour <= 6) ? 0x99u : v) << x << "," << y;
      }

    // Twice as wide through the stretch of Blt: every destination pixel from x / 2.
    IDirectDrawSurface* wide = Surface(w * 2, h);
    ASSERT_EQ(wide->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    RECT whole{0, 0, w * 2, h};
    ASSERT_EQ(wide->Blt(&whole, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    for (int x = 0; x < w * 2; ++x) EXPECT_EQ(Get(wide, x, 2), value(x / 2, 2)) << x;

    // Overlapping copy one row down and two pixels right inside src.
    std::vector<DWORD> before;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) before.push_back(Get(src, x, y));
    RECT part{0, 0, w - 2, h - 1};
    ASSERT_EQ(src->BltFast(2, 1, src, &part, DDBLTFAST_WAIT), DD_OK);
    for (int y = 1; y < h; ++y)
      for (int x = 2; x < w; ++x) EXPECT_EQ(Get(src, x, y), before[(y - 1) * w + (x - 2)]) << x << "," << y;
    EXPECT_EQ(Get(src, 0, 1), before[w]);
  }
}

TEST_F(DirectDrawKeyFillTest, SetPixelWritesInTheSurfaceFormat) {
  Start(16);
  IDirectDrawSurface* s = Surface(3, 2);
  HDC dc = nullptr;
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(SetPixel(dc, 3, 0, RGB(255, 0, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(SetPixel(dc, -1, 0, RGB(255, 0, 0)), 0xFFFFFFFFu);
  ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(Get(s, 1, 1), 0xF800u);
  EXPECT_EQ(Get(s, 0, 0), 0u);
  EXPECT_EQ(SetPixel(GetDC(nullptr), 0, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), 0xFFFFFFFFu);
}

}  // namespace
