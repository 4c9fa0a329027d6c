/*
 * Checks CTextFastPlane's rendering against the pictures CTextPlane makes from the same font
 * settings. A plain render (mode 1) must match the reference pixel for pixel, and an antialiased
 * render (mode 2) must match its alpha at both 32 and 16 bits per pixel. The plane must also
 * resize to the current text, and OnRestore must redraw whichever render ran last. Each test opens
 * a Screen of a given depth first, since the rendering depends on it; without one, UpdateTextAA
 * fails and the mode is left unchanged.
 */
#include "engine/text/CTextFastPlane.h"

#include "engine/draw/SurfaceType.h"
#include "engine/text/CTextPlane.h"
#include "platform/sjis.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using text_test::Pixel;
using text_test::Screen;
using text_test::SizeOf;

namespace {

// All bits set; passed as the shadow colour before the antialiased render in the restore test.
constexpr COLORREF kNone = (COLORREF)-1;

// 0x00RRGGBB of a 32-bit plane's pixel as a COLORREF.
COLORREF AsColorRef(DWORD v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

TEST(CTextFastPlaneTest, PlainRenderShowsTheTextPlanePicture) {
  Screen screen(32);
  CTextFastPlane p;
  p.m_Font.SetText(SJ("テスト"));
  p.m_Font.SetSize(20);
  ASSERT_EQ(p.UpdateText(), 0);
  EXPECT_EQ(p.GetMode(), 1);
  CTextPlane ref;
  ref.m_Font = p.m_Font;
  ASSERT_EQ(ref.Update(), 0);
  int w, h, rw, rh;
  SizeOf(p, &w, &h);
  SizeOf(ref, &rw, &rh);
  ASSERT_EQ(w, rw);
  ASSERT_EQ(h, rh);
  EXPECT_FALSE(p.HasAlpha());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(p.GetPixel(x, y), AsColorRef(Pixel(ref, x, y))) << x << "," << y;
}

TEST(CTextFastPlaneTest, AntialiasedRenderKeepsTheAlpha) {
  struct Case {
    int bpp;
    // Both sides are shifted before comparing: a reference alpha of 200 and a 16-bit plane's 192
    // both give 12 after >> 4.
    int shift;  // the alpha's precision lost by the surface type
  } cases[] = {{32, 0}, {16, 4}};
  for (const Case& c : cases) {
    Screen screen(c.bpp);
    CTextFastPlane p;
    p.m_Font.SetText(SJ("選択肢"));
    p.m_Font.SetSize(24);
    p.m_Font.SetColor(0x32465A);
    ASSERT_EQ(p.UpdateTextAA(), 0);
    EXPECT_EQ(p.GetMode(), 2);
    EXPECT_TRUE(IsAlphaSurfaceType(p.GetSurfaceType())) << c.bpp;
    CTextPlane ref;
    ref.m_Font = p.m_Font;
    ASSERT_EQ(ref.UpdateAA2(), 0);
    int w, h;
    SizeOf(p, &w, &h);
    bool opaque = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int want = (int)(Pixel(ref, x, y) >> 24) >> c.shift;
        const int got = p.GetPixelAlpha(x, y) >> c.shift;
        ASSERT_EQ(got, want) << c.bpp << " at " << x << "," << y;
        // Requires at least one fully opaque pixel, so the test cannot pass on a blank picture
        // whose alphas trivially agree.
        opaque |= want == (255 >> c.shift);
      }
    EXPECT_TRUE(opaque);
  }
}

TEST(CTextFastPlaneTest, ThePlaneTakesTheSizeOfItsCurrentText) {
  Screen screen(32);
  CTextFastPlane p;
  p.m_Font.SetText("ABCDEFGH");
  ASSERT_EQ(p.UpdateText(), 0);
  int w1, h1;
  SizeOf(p, &w1, &h1);
  p.m_Font.SetText("AB");
  ASSERT_EQ(p.UpdateText(), 0);
  int w2, h2;
  SizeOf(p, &w2, &h2);
  EXPECT_EQ(w2, 16 + 3);
  EXPECT_LT(w2, w1);
  EXPECT_EQ(h2, h1);
  // Nothing of the longer text is left: the right edge holds no ink.
  for (int y = 0; y < h2; ++y) EXPECT_EQ(p.GetPixel(w2 - 1, y), 0u);
  // Even empty text leaves a 1x1 plane rather than none.
  p.m_Font.SetText("");
  ASSERT_EQ(p.UpdateTextAA(), 0);
  SizeOf(p, &w2, &h2);
  EXPECT_EQ(w2, 1);
  EXPECT_EQ(h2, 1);
}

TEST(CTextFastPlaneTest, RestoreRepeatsTheLastRender) {
  Screen screen(32);
  CTextFastPlane p;
  // With no mode recorded yet, OnRestore succeeds and still creates no surface, so the width stays
  // 0.
  EXPECT_EQ(p.OnRestore(), 0);  // never rendered: nothing happens
  int w, h;
  SizeOf(p, &w, &h);
  EXPECT_EQ(w, 0);
  for (int mode = 1; mode <= 2; ++mode) {
    p.m_Font.SetText(SJ("復元"));
    p.m_Font.SetShadowColor(mode == 1 ? 0x808080 : kNone);
    ASSERT_EQ(mode == 1 ? p.UpdateText() : p.UpdateTextAA(), 0);
    SizeOf(p, &w, &h);
    std::vector<COLORREF> before;
    std::vector<int> alpha;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        before.push_back(p.GetPixel(x, y));
        alpha.push_back(p.GetPixelAlpha(x, y));
      }
    // The picture is lost (here: scribbled over) and comes back with the same text.
    ASSERT_EQ(p.Lock(), 0);
    const SurfaceInfo* si = p.GetSurfaceInfo();
    // Writes four bytes per pixel, which fits the 32-bit Screen this test opens.
    for (int y = 0; y < h; ++y) std::memset(si->pSurface + (ptrdiff_t)y * si->lPitch, 0x55, (size_t)w * 4);
    p.Unlock();
    ASSERT_EQ(p.OnRestore(), 0);
    EXPECT_EQ(p.GetMode(), mode);
    size_t i = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, ++i) {
        ASSERT_EQ(p.GetPixel(x, y), before[i]) << mode;
        ASSERT_EQ(p.GetPixelAlpha(x, y), alpha[i]) << mode;
      }
  }
}

}  // namespace

namespace {

TEST(CTextFastPlaneTest, WithoutAScreenNothingIsRenderedAndTheModeStays) {
  // No screen registered: there is no alpha surface type to make.
  CTextFastPlane p;
  p.m_Font.SetText("A");
  // Failure here is reported as 1, not -1.
  EXPECT_EQ(p.UpdateTextAA(), 1);
  EXPECT_EQ(p.GetMode(), 0);
  EXPECT_EQ(p.OnRestore(), 0);
}

}  // namespace
