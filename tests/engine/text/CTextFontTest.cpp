/*
 * Checks CTextFont, which holds a text and its style, measures it and draws it on a device
 * context. The settings tests pin the defaults and the mapping from quality and face indices to
 * GDI values. GetSize is checked against worked widths and heights. OnDraw is checked on black DIB
 * canvases, with its passes drawn alone and together: the shadow first at its offset, then the
 * text over it, and any background painted by whichever pass comes first. SetTextF is checked last
 * for its byte limit on double-byte text.
 */
#include "engine/text/CTextFont.h"

#include "platform/gdi_text.h"
#include "platform/sjis.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using text_test::Box;
using text_test::Canvas;
using text_test::Colours;
using text_test::NoFonts;
using text_test::Pixel;

namespace {

// The all-ones COLORREF stands for "no colour". Giving it as the text, shadow or background colour
// leaves that pass out, and the tests below rely on this to draw one pass alone.
constexpr COLORREF kNone = (COLORREF)-1;

// These defaults are what every other test starts from: white text over a grey shadow two pixels
// down and right, no background, and size 16 on a pitch of 20.
TEST(CTextFontTest, ConstructionValues) {
  CTextFont f;
  EXPECT_EQ(f.GetText(), "");
  EXPECT_EQ(f.GetQuality(), PROOF_QUALITY);
  EXPECT_EQ(f.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(f.GetShadowColor(), 0x808080u);
  EXPECT_EQ(f.GetBkColor(), kNone);
  EXPECT_EQ(f.GetFontSize(), 16);
  EXPECT_EQ(f.GetFaceName(), SJ("ＭＳ ゴシック"));
  EXPECT_EQ(f.GetPitch(), 20);
  EXPECT_EQ(f.GetWeight(), 300);
  EXPECT_FALSE(f.IsItalic());
  EXPECT_FALSE(f.IsUnderline());
  EXPECT_FALSE(f.IsStrikeOut());
  EXPECT_EQ(f.GetShadowX(), 2);
  EXPECT_EQ(f.GetShadowY(), 2);
}

TEST(CTextFontTest, QualityAndFaceTables) {
  struct Quality {
    int index;
    int value;
  } qualities[] = {{0, DEFAULT_QUALITY},        {1, DRAFT_QUALITY},          {2, PROOF_QUALITY},
                   {3, ANTIALIASED_QUALITY},    {4, NONANTIALIASED_QUALITY}, {9, NONANTIALIASED_QUALITY},
                   {-1, NONANTIALIASED_QUALITY}};
  CTextFont f;
  for (const Quality& q : qualities) {
    // SetQuality returns the index as given, even out of range. An unknown index leaves the stored
    // quality unchanged, so 9 and -1 still read back NONANTIALIASED_QUALITY from index 4.
    EXPECT_EQ(f.SetQuality(q.index), q.index);
    EXPECT_EQ(f.GetQuality(), q.value) << q.index;  // 9 and -1 leave the last one
  }
  const char* faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
  for (int i = 0; i < 4; ++i) {
    f.SetFace(i);
    EXPECT_EQ(f.GetFaceName(), SJ(faces[i]));
  }
  // An index past the four faces clears the name; it does not keep the previous face.
  f.SetFace(7);
  EXPECT_EQ(f.GetFaceName(), "");
  f.SetFaceName("Face");
  EXPECT_EQ(f.GetFaceName(), "Face");
  // The size sets the pitch too; the pitch alone does not touch the size.
  f.SetSize(30);
  EXPECT_EQ(f.GetPitch(), 30);
  f.SetPitch(34);
  EXPECT_EQ(f.GetFontSize(), 30);
  EXPECT_EQ(f.SetWeight(700), 700);
  EXPECT_TRUE(f.SetItalic(true));
  EXPECT_EQ(f.SetShadowColor(kNone), kNone);
}

struct SizeCase {
  const char* text;  // UTF-8
  int size;
  int pitch;
  bool italic;
  int weight;
  int w, h;
};

TEST(CTextFontTest, GetSizeMeasuresLinesWithAThreePixelMargin) {
  // Width is the widest line plus 3 and height is every line but the last at the pitch, plus one
  // cell of the size, plus 3. For "A\nあいう\nB" at size 16, pitch 20: the widest line is three
  // full-width characters, 48 + 3 = 51, and the height is 2 × 20 + 16 + 3 = 59. A half-width
  // character is half the size, so "A" is 8 wide.
  const SizeCase cases[] = {
      {"A", 16, 16, false, 400, 8 + 3, 16 + 3},
      {"あ", 28, 28, false, 400, 31, 31},
      {"AB\nA", 16, 20, false, 400, 16 + 3, 20 + 16 + 3},
      {"A\nあいう\nB", 16, 20, false, 400, 48 + 3, 40 + 16 + 3},
      // A text that ends in LF has an empty last line of a cell's height.
      {"A\n", 16, 20, false, 400, 8 + 3, 20 + 16 + 3},
      // Italic adds a quarter of the size to every line.
      {"あ", 28, 28, true, 400, 28 + 7 + 3, 31},
      {"AB", 16, 16, false, 700, 18 + 3, 19},
      // Lines are measured whole, however long.
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
       "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
       "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
       16, 16, false, 400, 300 * 8 + 3, 19},
  };
  // Each case gets a fresh font, so no setting carries over from the case before.
  for (const SizeCase& c : cases) {
    CTextFont f;
    f.SetText(SJ(c.text));
    f.SetSize(c.size);
    f.SetPitch(c.pitch);
    f.SetItalic(c.italic);
    f.SetWeight(c.weight);
    int w = -1, h = -1;
    EXPECT_EQ(f.GetSize(&w, &h), 0) << c.text;
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

TEST(CTextFontTest, NothingToMeasureOrDrawGivesZeroSize) {
  Canvas canvas(20, 20);
  CTextFont empty;
  int w = -1, h = -1;
  // With no text, GetSize returns 1 and still writes zero into both outputs, overwriting the -1
  // sentinels. OnDraw returns 0 and draws nothing.
  EXPECT_EQ(empty.GetSize(&w, &h), 1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(empty.OnDraw(canvas.dc(), 0, 0), 0);

  CTextFont f;
  f.SetText("A");
  {
    // While NoFonts is alive no font can be created, so measuring and drawing a non-empty text
    // fail the same way as empty text. The canvas must stay all black.
    NoFonts none;
    w = h = -1;
    EXPECT_EQ(f.GetSize(&w, &h), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(f.OnDraw(canvas.dc(), 0, 0), 0);
  }
  EXPECT_EQ(Colours(canvas.plane()), std::set<DWORD>{0u});
}

// Draws a font at (x, y) on a black canvas.
void Draw(Canvas& canvas, CTextFont& f, int x, int y, int expectResult = 1) {
  EXPECT_EQ(f.OnDraw(canvas.dc(), x, y), expectResult);
}

TEST(CTextFontTest, ShadowLiesUnderTheTextAtTheShadowOffset) {
  const std::string text = SJ("字A");
  // The passes drawn alone.
  CTextFont textOnly;
  textOnly.SetText(text);
  textOnly.SetShadowColor(kNone);
  Canvas t(60, 40);
  Draw(t, textOnly, 10, 10);
  CTextFont shadowOnly;
  shadowOnly.SetText(text);
  shadowOnly.SetColor(kNone);
  // A COLORREF keeps red in its low byte, but the DIB reads it back as 0x00FF0000. The expected
  // pixel sets below use that byte order.
  shadowOnly.SetShadowColor(0x000000FF);  // red as COLORREF
  Canvas s(60, 40);
  Draw(s, shadowOnly, 10, 10);
  EXPECT_EQ(Colours(t.plane()), (std::set<DWORD>{0u, 0x00FFFFFFu}));
  EXPECT_EQ(Colours(s.plane()), (std::set<DWORD>{0u, 0x00FF0000u}));
  const RECT tb = Box(t.plane(), [](DWORD v) { return v != 0; });
  const RECT sb = Box(s.plane(), [](DWORD v) { return v != 0; });
  ASSERT_LT(tb.left, tb.right);
  // The shadow's box is the text's box moved by the default shadow offset of (2, 2).
  EXPECT_EQ(sb.left, tb.left + 2);
  EXPECT_EQ(sb.top, tb.top + 2);
  EXPECT_EQ(sb.right, tb.right + 2);
  EXPECT_EQ(sb.bottom, tb.bottom + 2);

  // The default font: grey shadow first, white text over it, transparent background.
  CTextFont both;
  both.SetText(text);
  Canvas b(60, 40);
  Draw(b, both, 10, 10);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      // Where the text alone has ink, the combined picture is white. Elsewhere, the shadow's ink
      // shows as the default grey, and the rest stays black. The text pass therefore covers the
      // shadow pass.
      const DWORD want = Pixel(t.plane(), x, y) ? 0x00FFFFFFu : Pixel(s.plane(), x, y) ? 0x00808080u : 0u;
      ASSERT_EQ(Pixel(b.plane(), x, y), want) << x << "," << y;
    }
}

TEST(CTextFontTest, BackgroundIsPaintedOnceByTheFirstPass) {
  // Blanks draw no ink, so only the painted background shows. Size 16: one blank is 8 x 16.
  struct Case {
    COLORREF shadow;
    int left, top;  // where the background lies when drawn at (5, 5)
  } cases[] = {{0x808080, 7, 7}, {kNone, 5, 5}};
  for (const Case& c : cases) {
    CTextFont f;
    f.SetText(" ");
    f.SetSize(16);
    f.SetShadowColor(c.shadow);
    f.SetBkColor(RGB(0, 0, 255));
    Canvas canvas(30, 30);
    Draw(canvas, f, 5, 5);
    const RECT r = Box(canvas.plane(), [](DWORD v) { return v != 0; });
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right, c.left + 8);
    EXPECT_EQ(r.bottom, c.top + 16);
    EXPECT_EQ(Colours(canvas.plane()), (std::set<DWORD>{0u, 0x000000FFu}));
  }
}

TEST(CTextFontTest, LinesArePitchApart) {
  CTextFont f;
  f.SetText("I\nI");
  f.SetSize(16);
  f.SetPitch(30);
  f.SetShadowColor(kNone);
  Canvas canvas(20, 60);
  Draw(canvas, f, 0, 0);
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < 20; ++x)
      if (Pixel(canvas.plane(), x, y)) return true;
    return false;
  };
  bool first = false, gap = false, second = false;
  for (int y = 0; y < 60; ++y) {
    // At size 16 and pitch 30, the first line's ink lies in rows 0–15 and the second's in rows
    // 30–45. Rows 16–29 and 46 onward must stay empty.
    if (y < 16) first |= rowHasInk(y);
    else if (y < 30) gap |= rowHasInk(y);
    else if (y < 46) second |= rowHasInk(y);
    else gap |= rowHasInk(y);
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(gap);
  EXPECT_TRUE(second);

  // TextOutLines draws nothing while the font's own text is empty.
  CTextFont empty;
  Canvas other(20, 20);
  empty.TextOutLines(other.dc(), 0, 0, "I");
  EXPECT_EQ(Colours(other.plane()), std::set<DWORD>{0u});
}

TEST(CTextFontTest, SetTextFFormatsIntoAnEndedBuffer) {
  CTextFont f;
  CTextFont::SetTextF(&f, "FPS:%d/%d", 30, 60);
  EXPECT_EQ(f.GetText(), "FPS:30/60");
  CTextFont::SetTextF(&f, SJ("%sモード"), SJ("デバッグ"));
  EXPECT_EQ(f.GetText(), SJ("デバッグモード"));
  CTextFont::SetTextF(nullptr, "x");  // no font: nothing happens
  // 511 bytes at most, never half a double-byte character.
  CTextFont::SetTextF(&f, "%s", std::string(600, 'x').c_str());
  EXPECT_EQ(f.GetText(), std::string(511, 'x'));
  std::string kanji;
  for (int i = 0; i < 300; ++i) kanji += SJ("漢");
  CTextFont::SetTextF(&f, "xx%s", kanji.c_str());
  // With 2 ASCII bytes then 300 two-byte characters, 2 + 254 × 2 = 510 bytes fit. The 255th
  // character would end at byte 512, past the 511 limit, so it is dropped whole, leaving 510 bytes
  // that end on a complete character.
  EXPECT_EQ(f.GetText().size(), 510u);
  EXPECT_EQ(f.GetText().substr(2, 2), SJ("漢"));
  EXPECT_EQ(f.GetText().substr(508), SJ("漢"));
}

}  // namespace
