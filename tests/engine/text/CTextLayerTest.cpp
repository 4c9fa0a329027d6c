/*
 * Checks that CTextLayer draws its m_Font at the layer's position on whatever device context it is
 * handed. It does this once by comparing a moved layer's picture with an unmoved one pixel by
 * pixel, and once on the back plane of emulated screens at 8, 16, 24 and 32 bits per pixel.
 */
#include "engine/text/CTextLayer.h"

#include "engine/draw/SurfaceType.h"
#include "platform/sjis.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using text_test::Canvas;
using text_test::Pixel;
using text_test::Screen;

namespace {

TEST(CTextLayerTest, DrawsItsFontAtTheLayerPosition) {
  const char* question = SJ("デバッグモードに入りますか？");
  CTextLayer at0;
  at0.m_Font.SetText(question);
  Canvas a(300, 60);
  at0.OnDrawDC(a.dc());
  CTextLayer moved;
  moved.m_Font.SetText(question);
  moved.SetPos(7, 5);
  EXPECT_EQ(moved.GetX(), 7);
  EXPECT_EQ(moved.GetY(), 5);
  Canvas b(300, 60);
  moved.OnDrawDC(b.dc());
  bool ink = false;
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 293; ++x) {
      // Each pixel of the moved picture equals the unmoved one at (x − 7, y − 5). The loop bounds
      // stop at 293 × 55, so the shifted reads stay inside the 300 × 60 canvas.
      ASSERT_EQ(Pixel(b.plane(), x + 7, y + 5), Pixel(a.plane(), x, y)) << x << "," << y;
      ink |= Pixel(a.plane(), x, y) != 0;
    }
  EXPECT_TRUE(ink);
  // A DC-less present (no back plane) is survived.
  moved.OnDrawDC(nullptr);
}

TEST(CTextLayerTest, DrawsOnTheDeviceContextOfEveryScreenFormat) {
  for (int bpp : {8, 16, 24, 32}) {
    Screen screen(bpp);
    // The back plane of an 8-bit screen is a palette surface of its own.
    CFastPlane back;
    // At 8 bits the back plane is made with InnerCreateSurface; at the other depths CreateSurface
    // is enough.
    ASSERT_EQ(bpp == 8 ? back.InnerCreateSurface(60, 30, false, true) : back.CreateSurface(60, 30), 0) << bpp;
    CTextLayer layer;
    layer.m_Font.SetText("Ag");
    layer.m_Font.SetSize(20);
    layer.SetPos(4, 3);
    HDC dc = back.BeginPaint();
    ASSERT_NE(dc, nullptr) << bpp;
    layer.OnDrawDC(dc);
    back.EndPaint();
    // Black, white text and its grey shadow, all inside the text's cell and the shadow's.
    ASSERT_EQ(back.Lock(), 0);
    const SurfaceInfo* si = back.GetSurfaceInfo();
    const int bytes = GetSurfaceBytesPerPixel(back.GetSurfaceType());
    std::set<DWORD> values;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        const BYTE* p = si->pSurface + (ptrdiff_t)y * si->lPitch + (ptrdiff_t)x * bytes;
        DWORD v = 0;
        // Pixels are assembled from the surface's bytes low byte first. This gives one comparable
        // value per pixel at any depth, whatever its byte count.
        for (int i = 0; i < bytes; ++i) v |= (DWORD)p[i] << (8 * i);
        values.insert(v);
        if (v != 0) {
          EXPECT_GE(x, 4) << bpp;
          EXPECT_GE(y, 3) << bpp;
          // Ink may reach 20 + 2 past the position because the default shadow lies 2 pixels right
          // and below the 20-pixel cell.
          EXPECT_LT(x, 4 + 20 + 2) << bpp;
          EXPECT_LT(y, 3 + 20 + 2) << bpp;
        }
      }
    back.Unlock();
    // Exactly three distinct values must appear: the black clear, the text and its shadow. Three
    // values means the grey shadow stayed distinct from the black and white even on the narrower
    // formats.
    EXPECT_EQ(values.size(), 3u) << bpp;
    if (bpp > 8) EXPECT_EQ(back.GetPixel(0, 0), 0u);
    if (bpp >= 24) {
      bool white = false;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) white |= back.GetPixel(x, y) == RGB(255, 255, 255);
      EXPECT_TRUE(white) << bpp;
    }
  }
}

}  // namespace
