/*
 * Checks CTextPlane, which renders its font into a picture of its own. Update draws plainly on
 * black with no alpha. UpdateAA2 and UpdateAA4 render larger, turn the blue byte into alpha, and
 * composite the text over a separately rendered shadow. The static helpers SampleAlpha and
 * CompositeOverShadow are tested alone first, then serve as the reference the whole renders are
 * compared against. Later tests cover empty text, missing fonts, clipping at the plane's edge, and
 * sizes or positions at the int limits.
 */
#include "engine/text/CTextPlane.h"

#include "platform/gdi_text.h"
#include "platform/sjis.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using text_test::Colours;
using text_test::NoFonts;
using text_test::Pixel;
using text_test::SizeOf;

namespace {

// The all-ones COLORREF turns the shadow off.
constexpr COLORREF kNone = (COLORREF)-1;

TEST(CTextPlaneTest, SupersampledAlphaIsTheRoundedDownMeanOfTheBlueBytes) {
  // White samples among a 2 x 2 block, and a 4 x 4 block.
  const int expect2[] = {0, 63, 127, 191, 255};
  // SampleAlpha sums the blue bytes of an n × n block and divides by n², rounding down. With k
  // white samples of 4, that is k × 255 / 4, giving 0, 63, 127, 191 and 255.
  for (int n = 0; n <= 4; ++n) {
    DWORD block[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) block[i] = 0x00FFFFFF;
    EXPECT_EQ(CTextPlane::SampleAlpha(block, 2, 2), expect2[n]) << n;
  }
  // Only the blue byte counts, and rows are `pitch` apart.
  const DWORD wide[2 * 5] = {0xFF, 0x00FFFF00, 7, 7, 7, 0x80, 0x80, 7, 7, 7};
  // With a row pitch of 5, the 2 × 2 block reads elements 0, 1, 5 and 6. Their blue bytes are
  // 0xFF, 0, 0x80 and 0x80, and 511 / 4 = 127; the 7s between are never read.
  EXPECT_EQ(CTextPlane::SampleAlpha(wide, 5, 2), (0xFF + 0 + 0x80 + 0x80) / 4);
  for (int n : {1, 8, 15, 16}) {
    std::vector<DWORD> block(16, 0);
    for (int i = 0; i < n; ++i) block[(size_t)i] = 0xFF;
    EXPECT_EQ(CTextPlane::SampleAlpha(block.data(), 4, 4), n * 255 / 16) << n;
  }
}

TEST(CTextPlaneTest, TextIsCompositedOverItsShadow) {
  struct Case {
    DWORD text, shadow, result;
  } cases[] = {
      // Opaque text hides any shadow.
      {0xFF102030, 0xFFFFFFFF, 0xFF102030},
      {0xFF102030, 0x80FFFFFF, 0xFF102030},
      // Clear text shows the shadow as it is.
      {0x00FF0000, 0xC8123456, 0xC8123456},
      // G = 255 x 127 / 255 = 127, A = 255; channels (t x 128 + s x 127) / 255.
      {0x80FF0000, 0xFF0000FF, 0xFF000000 | (255 * 128 / 255) << 16 | (255 * 127 / 255)},
      // No shadow under it: the text stays, with its colour.
      {0x40AABBCC, 0x00FFFFFF, 0x40AABBCC},
      {0x00AABBCC, 0x00112233, 0x00AABBCC},
      // G = 100 x 191 / 255 = 74, A = 138.
      {0x40C86432, 0x64000000, 138u << 24 | (200 * 64 / 138) << 16 | (100 * 64 / 138) << 8 | (50 * 64 / 138)},
  };
  // CompositeOverShadow lays text over shadow by alpha. The result's alpha is the text's plus the
  // shadow's scaled by what the text leaves uncovered, and its colour is the mix weighted by each
  // part's share of that alpha.
  for (const Case& c : cases)
    EXPECT_EQ(CTextPlane::CompositeOverShadow(c.text, c.shadow), c.result) << std::hex << c.text << " " << c.shadow;
}

TEST(CTextPlaneTest, PlainRenderIsTheFontOnBlackWithoutAlpha) {
  CTextPlane p;
  p.GetFont()->SetText(SJ("文字"));
  int w, h;
  p.GetFont()->GetSize(&w, &h);
  // The plain render must come out the same size GetSize reported for the font.
  ASSERT_EQ(p.Update(), 0);
  int pw, ph;
  SizeOf(p, &pw, &ph);
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  EXPECT_FALSE(p.HasAlpha());
  // Black, grey shadow and white text are the only values, with the alpha byte left at zero.
  EXPECT_EQ(Colours(p), (std::set<DWORD>{0u, 0x00808080u, 0x00FFFFFFu}));

  // The position moves the picture inside the plane.
  CTextPlane moved;
  moved.GetFont()->SetText(SJ("文字"));
  moved.SetPos(3, 1);
  ASSERT_EQ(moved.Update(), 0);
  // The moved plane keeps the same size, so the shifted picture is cut at the right and bottom
  // edges. Only the overlap is compared.
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 3 < w; ++x) ASSERT_EQ(Pixel(moved, x + 3, y + 1), Pixel(p, x, y)) << x << "," << y;
}

TEST(CTextPlaneTest, EmptyTextOrNoFontRendersOnePixel) {
  for (int kind = 0; kind < 2; ++kind) {
    CTextPlane p;
    std::unique_ptr<NoFonts> none;
    if (kind == 1) {
      p.GetFont()->SetText("A");
      // The NoFonts is held in a pointer so that, for the second kind, fonts stay hidden through
      // both renders of the inner loop.
      none = std::make_unique<NoFonts>();
    }
    for (int aa = 0; aa < 2; ++aa) {
      ASSERT_EQ(aa ? p.UpdateAA2() : p.Update(), 0);
      int w, h;
      SizeOf(p, &w, &h);
      EXPECT_EQ(w, 1);
      EXPECT_EQ(h, 1);
      // Nothing to render still succeeds, with a single fully transparent pixel.
      EXPECT_EQ(Pixel(p, 0, 0) & 0xFF000000u, 0u);
    }
  }
}

// Every pixel of an antialiased render: the font's colour with one of the five alpha levels.
void ExpectFiveLevels(CTextPlane& p, DWORD rgb) {
  int w, h;
  SizeOf(p, &w, &h);
  bool full = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const DWORD v = Pixel(p, x, y);
      // The colour bytes carry the font colour even where alpha is 0, so later blending needs only
      // the alpha.
      ASSERT_EQ(v & 0xFFFFFF, rgb) << x << "," << y;
      const DWORD a = v >> 24;
      ASSERT_TRUE(a == 0 || a == 63 || a == 127 || a == 191 || a == 255) << a;
      full |= a == 255;
    }
  EXPECT_TRUE(full);
}

TEST(CTextPlaneTest, AntialiasedRenderCarriesTheTextColourAndFiveAlphaLevels) {
  CTextPlane p;
  CTextFont& f = *p.GetFont();
  f.SetText(SJ("赤い文字ABC"));
  f.SetSize(20);
  f.SetPitch(22);
  f.SetColor(RGB(255, 0, 0));
  f.SetShadowColor(kNone);
  int w, h;
  f.GetSize(&w, &h);
  // The plane's size equals what GetSize gives at the font's own size and pitch, not at the
  // supersampled size.
  ASSERT_EQ(p.UpdateAA2(), 0);
  EXPECT_TRUE(p.HasAlpha());
  int pw, ph;
  SizeOf(p, &pw, &ph);
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  ExpectFiveLevels(p, 0x00FF0000);
  // The font is left as it was.
  EXPECT_EQ(f.GetFontSize(), 20);
  EXPECT_EQ(f.GetPitch(), 22);
  EXPECT_EQ(f.GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(f.GetShadowColor(), kNone);
  EXPECT_EQ(f.GetQuality(), PROOF_QUALITY);
}

TEST(CTextPlaneTest, AntialiasedAlphaIsTheDoubleSizeRenderReduced) {
  CTextPlane aa;
  aa.GetFont()->SetText(SJ("あA\ng"));
  aa.GetFont()->SetShadowColor(kNone);
  ASSERT_EQ(aa.UpdateAA2(), 0);
  // The same text drawn plainly at twice the size, in white and one-bit.
  CTextPlane big;
  CTextFont& f = *big.GetFont();
  f.SetText(SJ("あA\ng"));
  // The AA font keeps the default size 16 and pitch 20, so the reference is drawn at twice both.
  f.SetSize(32);
  f.SetPitch(40);
  f.SetShadowColor(kNone);
  // Quality index 4 is NONANTIALIASED_QUALITY, so the large picture holds only pure white or black
  // samples.
  f.SetQuality(4);
  ASSERT_EQ(big.Update(), 0);
  int w, h, bw, bh;
  SizeOf(aa, &w, &h);
  SizeOf(big, &bw, &bh);
  const DWORD* bits = big.GetImpl()->GetBits();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Past the large picture's measure there is no ink.
      const int want =
          2 * x + 1 < bw && 2 * y + 1 < bh ? CTextPlane::SampleAlpha(bits + (2 * y) * bw + 2 * x, bw, 2) : 0;
      ASSERT_EQ((int)(Pixel(aa, x, y) >> 24), want) << x << "," << y;
    }
}

TEST(CTextPlaneTest, ShadowIsAnAntialiasedRenderAtTheOffsetUnderTheText) {
  const std::string text = SJ("影A");
  CTextPlane full;
  full.GetFont()->SetText(text);
  full.GetFont()->SetShadowColor(RGB(0, 0, 255));
  full.GetFont()->SetShadowOffset(3, 1);
  ASSERT_EQ(full.UpdateAA2(), 0);
  // The render must not leave the font's shadow colour changed.
  EXPECT_EQ(full.GetFont()->GetShadowColor(), RGB(0, 0, 255));

  CTextPlane text_;
  text_.GetFont()->SetText(text);
  text_.GetFont()->SetShadowColor(kNone);
  ASSERT_EQ(text_.UpdateAA2(), 0);
  CTextPlane shadow;
  shadow.GetFont()->SetText(text);
  shadow.GetFont()->SetColor(RGB(0, 0, 255));
  shadow.GetFont()->SetShadowColor(kNone);
  // The shadow reference is the text itself, coloured blue and moved by the shadow offset (3, 1)
  // with SetPos.
  shadow.SetPos(3, 1);
  ASSERT_EQ(shadow.UpdateAA2(), 0);

  int w, h;
  SizeOf(full, &w, &h);
  bool shadowSeen = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The combined render must match compositing the text-only render over the moved blue one,
      // pixel for pixel.
      const DWORD want = CTextPlane::CompositeOverShadow(Pixel(text_, x, y), Pixel(shadow, x, y));
      ASSERT_EQ(Pixel(full, x, y), want) << x << "," << y;
      // An opaque blue pixel shows the shadow is actually visible somewhere and not entirely
      // covered.
      shadowSeen |= want == 0xFF0000FFu;
    }
  EXPECT_TRUE(shadowSeen);
}

TEST(CTextPlaneTest, FourTimesSupersamplingGivesSixteenthLevels) {
  CTextPlane p;
  p.GetFont()->SetText("Ag");
  p.GetFont()->SetColor(RGB(0, 255, 0));
  p.GetFont()->SetShadowColor(kNone);
  // UpdateAA4 samples 4 × 4 blocks, so alpha is n × 255 / 16 for n from 0 to 16.
  ASSERT_EQ(p.UpdateAA4(), 0);
  int w, h;
  SizeOf(p, &w, &h);
  std::set<DWORD> levels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const DWORD v = Pixel(p, x, y);
      ASSERT_EQ(v & 0xFFFFFF, 0x0000FF00u);
      levels.insert(v >> 24);
    }
  std::set<DWORD> allowed;
  for (int n = 0; n <= 16; ++n) allowed.insert((DWORD)(n * 255 / 16));
  for (DWORD a : levels) EXPECT_TRUE(allowed.count(a)) << a;
  EXPECT_GT(levels.size(), 5u);  // finer than the 2 x 2 render
}

}  // namespace

namespace {

TEST(CTextPlaneTest, AShadowAtTheEdgeOfThePictureIsKeptWhole) {
  // Box-drawing lines fill their cells; their shadow reaches into the margin on the right and below.
  for (const char* text : {"─│", "■\n─│"}) {
    CTextPlane textOnly;
    textOnly.GetFont()->SetText(SJ(text));
    textOnly.GetFont()->SetShadowColor(kNone);
    ASSERT_EQ(textOnly.UpdateAA2(), 0);
    CTextPlane both;
    both.GetFont()->SetText(SJ(text));
    ASSERT_EQ(both.UpdateAA2(), 0);
    const RECT t = text_test::Box(textOnly, [](DWORD v) { return (v >> 24) != 0; });
    const RECT b = text_test::Box(both, [](DWORD v) { return (v >> 24) != 0; });
    // The text alone must have some ink, or the box comparison below would prove nothing.
    ASSERT_LT(t.left, t.right);
    EXPECT_EQ(b.left, t.left) << text;
    EXPECT_EQ(b.top, t.top) << text;
    // The shadow sits at the default offset of 2 and must reach 2 pixels past the text's box to
    // the right and below, not be clipped where the glyphs fill their cells.
    EXPECT_EQ(b.right, t.right + 2) << text;
    EXPECT_EQ(b.bottom, t.bottom + 2) << text;
  }
}

}  // namespace

namespace {

TEST(CTextPlaneTest, TextPlacedOutsideThePlaneIsClipped) {
  struct Case {
    int x, y;
    bool ink;
  } cases[] = {{-4, -6, true}, {5000, 0, false}, {0, -5000, false}, {-2000000000, 2000000000, false}};
  for (const Case& c : cases) {
    for (int aa = 0; aa < 2; ++aa) {
      CTextPlane p;
      p.GetFont()->SetText(SJ("端"));
      // The shadow of an antialiased render stays at the plane's origin whatever the position.
      p.GetFont()->SetShadowColor(kNone);
      p.SetPos(c.x, c.y);
      // Plain and antialiased renders are both checked at each position.
      ASSERT_EQ(aa ? p.UpdateAA2() : p.Update(), 0);
      const RECT box = text_test::Box(p, [aa](DWORD v) { return aa ? (v >> 24) != 0 : v != 0; });
      EXPECT_EQ(box.left < box.right, c.ink) << c.x << "," << c.y << " aa " << aa;
    }
  }
}

}  // namespace

namespace {

TEST(CTextPlaneTest, ExtremeSizesPitchesAndPositionsRenderSafely) {
  struct Case {
    int size, pitch, x, y;
  } cases[] = {{INT_MAX, INT_MIN, 0, 0}, {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {0, 0, 0, 0}, {-30, -40, 3, 3}};
  for (const Case& c : cases) {
    CTextPlane p;
    CTextFont& f = *p.GetFont();
    f.SetText("A\nB");
    f.SetSize(c.size);
    f.SetPitch(c.pitch);
    f.SetItalic(true);
    f.SetShadowOffset(INT_MAX, INT_MIN);
    p.SetPos(c.x, c.y);
    int w = 0, h = 0;
    f.GetSize(&w, &h);
    // A picture too large to make is a failure to report, never a crash.
    for (int aa = 0; aa < 2; ++aa) {
      const int r = aa ? p.UpdateAA2() : p.Update();
      // A render may fail with 1. When it succeeds, the picture must be at least 1 × 1.
      EXPECT_TRUE(r == 0 || r == 1) << c.size;
      int pw = 0, ph = 0;
      SizeOf(p, &pw, &ph);
      if (r == 0) EXPECT_TRUE(pw >= 1 && ph >= 1);
    }
    // Rendering must not leave the stored size and pitch changed, even when they are out of range.
    EXPECT_EQ(f.GetFontSize(), c.size);
    EXPECT_EQ(f.GetPitch(), c.pitch);
  }
}

}  // namespace
