/*
 * Tests text drawing and string formatting. CreateFontA maps Japanese face names to IPA font
 * files. Extents follow the em, with full-width characters taking one em and half-width ones half.
 * Each drawing test selects a font into a Canvas through Selected, draws with TextOutA, and then
 * checks where ink landed and which pixel values appear. The last tests check wvsprintfA's
 * conversions and GdiFormatV's bounded output, which keeps double-byte characters whole.
 */
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/sjis.h"
#include "platform/testing_text.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A top-down 32-bit DIB section selected into a memory DC, cleared to a background pixel.
class Canvas {
 public:
  Canvas(int w, int h, DWORD background = 0) : m_w(w), m_h(h) {
    struct {
      BITMAPINFOHEADER h;
      DWORD masks[3];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = w;
    // A negative height makes the section top-down, so row y starts at y * width as At assumes.
    info.h.biHeight = -h;
    info.h.biPlanes = 1;
    info.h.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<DWORD*>(bits);
    m_dc = CreateCompatibleDC(nullptr);
    SelectObject(m_dc, m_bitmap);
    // 32-bit rows have no padding, so the pixels form one run of w * h values.
    for (int i = 0; i < w * h; ++i) m_bits[i] = background;
    m_background = background;
  }
  ~Canvas() {
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  // No bounds check: x and y must lie inside the canvas.
  DWORD At(int x, int y) const { return m_bits[y * m_w + x]; }
  // Bounding box of pixels that are not the background; empty (right <= left) when none.
  RECT Ink() const {
    // Starts inverted so that any ink pixel pulls each edge outward.
    RECT r{m_w, m_h, 0, 0};
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        if (At(x, y) != m_background) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  std::set<DWORD> Colours() const {
    std::set<DWORD> s;
    // Each distinct pixel value appears once.
    for (int i = 0; i < m_w * m_h; ++i) s.insert(m_bits[i]);
    return s;
  }

 private:
  int m_w, m_h;
  HBITMAP m_bitmap;
  DWORD* m_bits;
  HDC m_dc;
  DWORD m_background;
};

HFONT MakeFont(int height, int weight = FW_NORMAL, DWORD quality = NONANTIALIASED_QUALITY, bool italic = false,
               const char* face = nullptr, bool underline = false, bool strike = false) {
  // SHIFTJIS_CHARSET throughout; with no face given, the fixed-width gothic face is used.
  return CreateFontA(height, 0, 0, 0, weight, italic, underline, strike, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_MODERN, face ? face : SJ("ＭＳ ゴシック"));
}

SIZE Extent(HDC dc, const std::string& text) {
  // Preset to -1 so a failed call is visible in the result.
  SIZE s{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &s));
  return s;
}

// Selects a font into a DC for a scope and deletes it afterwards.
struct Selected {
  // Keeps the object the font displaced.
  Selected(HDC dc, HFONT f) : dc(dc), font(f) { old = SelectObject(dc, f); }
  ~Selected() {
    // The old object is put back first, so the font is no longer selected when it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  HDC dc;
  HFONT font;
  HGDIOBJ old;
};

TEST(GdiTextTest, FourJapaneseFacesMapToTheIpaFonts) {
  struct Case {
    const char* face;
    const char* file;
  } cases[] = {
      {"ＭＳ ゴシック", "ipag.ttf"}, {"ＭＳ Ｐゴシック", "ipagp.ttf"}, {"ＭＳ 明朝", "ipam.ttf"},
      {"ＭＳ Ｐ明朝", "ipamp.ttf"},  {"", "ipag.ttf"},                {"Arial", "ipag.ttf"},
  };
  for (const Case& c : cases) {
    // Empty and unknown faces fall back to ipag.ttf.
    const char* file = GdiFontFileOf(SJ(c.face));
    ASSERT_NE(file, nullptr) << c.face;
    const std::string f = file;
    // Only the file name after the last slash is compared.
    EXPECT_EQ(f.substr(f.rfind('/') + 1), c.file) << c.face;
  }
}

TEST(GdiTextTest, ExtentsFollowTheEmAndTheCharacterWidths) {
  HDC dc = CreateCompatibleDC(nullptr);
  {
    Selected s(dc, MakeFont(28));
    // Full-width characters advance a whole em, half-width ones half of it.
    EXPECT_EQ(Extent(dc, SJ("あ")).cx, 28);
    EXPECT_EQ(Extent(dc, SJ("あい")).cx, 56);
    // A half-width letter at height 28 advances 14.
    EXPECT_EQ(Extent(dc, "A").cx, 14);
    EXPECT_EQ(Extent(dc, "AAA").cx, 42);
    EXPECT_EQ(Extent(dc, SJ("ｱ")).cx, 14);  // half-width katakana
    EXPECT_EQ(Extent(dc, "A").cy, 28);
    const SIZE empty = Extent(dc, "");
    EXPECT_EQ(empty.cx, 0);
    // Empty text has no width but still the full line height.
    EXPECT_EQ(empty.cy, 28);
  }
  {
    // A negative height is the character height: the same em here.
    Selected s(dc, MakeFont(-20));
    EXPECT_EQ(Extent(dc, SJ("漢")).cx, 20);
    EXPECT_EQ(Extent(dc, SJ("漢")).cy, 20);
  }
  {
    // Bold widens every character by one pixel.
    Selected s(dc, MakeFont(16, FW_BOLD));
    // At height 16 each letter is 8 wide plus 1 for bold: 2 * 9 = 18.
    EXPECT_EQ(Extent(dc, "AB").cx, 18);
  }
  {
    // Proportional faces still grow with the text.
    Selected s(dc, MakeFont(24, FW_NORMAL, NONANTIALIASED_QUALITY, false, SJ("ＭＳ Ｐゴシック")));
    EXPECT_LT(Extent(dc, "i").cx, Extent(dc, "W").cx);
    EXPECT_LT(Extent(dc, "Wi").cx, Extent(dc, "WiW").cx);
  }
  SIZE s;
  // A negative length and a null string are refused.
  EXPECT_FALSE(GetTextExtentPoint32A(dc, "A", -1, &s));
  EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 3, &s));
  DeleteDC(dc);
}

TEST(GdiTextTest, OneBitTextHasInkOnlyInsideItsCellInTheTextColour) {
  Canvas c(80, 40);
  Selected s(c.dc(), MakeFont(20));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(0x12, 0x34, 0x56));
  const std::string text = SJ("漢A");
  ASSERT_TRUE(TextOutA(c.dc(), 10, 5, text.data(), (int)text.size()));
  const RECT ink = c.Ink();
  ASSERT_LT(ink.left, ink.right) << "nothing drawn";
  const SIZE e = Extent(c.dc(), text);
  // All ink stays inside the cell from the origin to the origin plus the extent.
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 10 + e.cx);
  EXPECT_LE(ink.bottom, 5 + e.cy);
  // Only the background and the exact text colour (0x00RRGGBB, alpha byte 0).
  EXPECT_EQ(c.Colours(), (std::set<DWORD>{0u, 0x00123456u}));
}

TEST(GdiTextTest, AntialiasedQualityMixesEdgesWithTheBackground) {
  Canvas c(80, 40);
  Selected s(c.dc(), MakeFont(20, FW_NORMAL, ANTIALIASED_QUALITY));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(255, 255, 255));
  TextOutA(c.dc(), 2, 2, SJ("あ"), 2);
  const std::set<DWORD> colours = c.Colours();
  // More than two values means edge pixels lie between the text colour and the background.
  EXPECT_GT(colours.size(), 2u);
  for (DWORD v : colours) {
    // Grey levels only: the three channels move together.
    EXPECT_EQ(v & 0xFF, (v >> 8) & 0xFF);
    EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
  }
}

TEST(GdiTextTest, OpaqueModeFillsTheExtentWithTheBackgroundColour) {
  Canvas c(60, 30);
  Selected s(c.dc(), MakeFont(16));
  SetBkMode(c.dc(), OPAQUE);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(255, 255, 255));
  // "AB" at height 16 is 2 * 8 wide, so the opaque box spans x 4 to 20 and y 3 to 19.
  TextOutA(c.dc(), 4, 3, "AB", 2);
  const RECT ink = c.Ink();
  EXPECT_EQ(ink.left, 4);
  EXPECT_EQ(ink.top, 3);
  EXPECT_EQ(ink.right, 4 + 16);
  EXPECT_EQ(ink.bottom, 3 + 16);
  EXPECT_EQ(c.Colours(), (std::set<DWORD>{0u, 0x000000FFu, 0x00FFFFFFu}));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  EXPECT_EQ(SetBkMode(c.dc(), TRANSPARENT), OPAQUE);
  // An unknown mode returns 0 and leaves the current one.
  EXPECT_EQ(SetBkMode(c.dc(), 7), 0);  // not a mode: unchanged
  EXPECT_EQ(GetBkMode(c.dc()), TRANSPARENT);
}

TEST(GdiTextTest, DrawingAcrossTheEdgesIsClipped) {
  struct Case {
    int x, y;
  } cases[] = {{-7, -9}, {25, 12}, {-100000, 5}, {5, 100000}, {2000000000, -2000000000}};
  for (const Case& k : cases) {
    Canvas c(30, 20);
    Selected s(c.dc(), MakeFont(24, FW_BOLD, NONANTIALIASED_QUALITY, true, nullptr, true, true));
    SetTextColor(c.dc(), RGB(255, 0, 0));
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(0, 255, 0));
    const std::string text = SJ("漢字ABC");
    EXPECT_TRUE(TextOutA(c.dc(), k.x, k.y, text.data(), (int)text.size()));
  }
  // Partly inside: the visible part is drawn.
  Canvas c(30, 20);
  Selected s(c.dc(), MakeFont(24));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(255, 255, 255));
  // The glyph starts 6 pixels above and left of the canvas, so its visible part starts at 0, 0.
  TextOutA(c.dc(), -6, -6, SJ("■"), 2);
  EXPECT_EQ(c.Ink().left, 0);
  EXPECT_EQ(c.Ink().top, 0);
}

TEST(GdiTextTest, BytesThatDoNotConvertDrawAReplacementGlyph) {
  HDC dc = CreateCompatibleDC(nullptr);
  Selected s(dc, MakeFont(20));
  // The width of the replacement glyph, which every bad sequence should match.
  const SIZE dot = Extent(dc, SJ("・"));
  // A lone lead byte at the end, an unassigned double-byte code, bytes that are never valid.
  for (const std::string& bad : {std::string("\x81"), std::string("\x85\x40"), std::string("\xFF"),
                                 std::string("\x80"), std::string("\xA0")}) {
    // Each bad sequence takes one replacement glyph's width.
    EXPECT_EQ(Extent(dc, bad).cx, dot.cx) << (unsigned)(unsigned char)bad[0];
    Canvas c(40, 30);
    Selected s2(c.dc(), MakeFont(20));
    SetTextColor(c.dc(), RGB(255, 255, 255));
    SetBkMode(c.dc(), TRANSPARENT);
    EXPECT_TRUE(TextOutA(c.dc(), 0, 0, bad.data(), (int)bad.size()));
    EXPECT_LT(c.Ink().left, c.Ink().right);
  }
  // The text after a bad byte goes on.
  EXPECT_EQ(Extent(dc, std::string("\xFF") + "AB").cx, dot.cx + 20);
  // Control characters take no room.
  EXPECT_EQ(Extent(dc, "A\rB\t").cx, 20);
  DeleteDC(dc);
}

// Mean x of the ink in rows [top, bottom).
double InkCentre(const Canvas& c, int width, int top, int bottom) {
  double sum = 0;
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (c.At(x, y) != 0) {
        sum += x;
        ++n;
      }
  // Returns -1 when the rows hold no ink.
  return n ? sum / n : -1;
}

TEST(GdiTextTest, ItalicSlantsTheGlyphsButKeepsTheUprightAdvance) {
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐ明朝"}) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (const char* text : {"あ", "詳しく", "AiW", "ｱ"}) {
      SIZE upright, italic;
      {
        Selected s(dc, MakeFont(28, FW_NORMAL, NONANTIALIASED_QUALITY, false, SJ(face)));
        upright = Extent(dc, SJ(text));
      }
      {
        Selected s(dc, MakeFont(28, FW_NORMAL, NONANTIALIASED_QUALITY, true, SJ(face)));
        italic = Extent(dc, SJ(text));
      }
      // Slanting must not change the advance or height for fixed-width or proportional faces.
      EXPECT_EQ(italic.cx, upright.cx) << face << " " << text;
      EXPECT_EQ(italic.cy, upright.cy) << face << " " << text;
    }
    DeleteDC(dc);
  }
  // The same glyph drawn upright and italic: the italic one's top leans to the right of its
  // foot, by about a fifth of the height between them.
  double lean[2];
  for (int italic = 0; italic < 2; ++italic) {
    Canvas c(60, 40);
    Selected s(c.dc(), MakeFont(28, FW_NORMAL, NONANTIALIASED_QUALITY, italic != 0));
    SetBkMode(c.dc(), TRANSPARENT);
    SetTextColor(c.dc(), RGB(255, 255, 255));
    TextOutA(c.dc(), 10, 4, SJ("口"), 2);
    const RECT ink = c.Ink();
    ASSERT_LT(ink.left, ink.right);
    // Compares the top third of the ink with the bottom third.
    const int third = (ink.bottom - ink.top) / 3;
    // Positive when the upper part sits right of the lower part.
    lean[italic] = InkCentre(c, 60, ink.top, ink.top + third) - InkCentre(c, 60, ink.bottom - third, ink.bottom);
  }
  // The upright glyph has no lean to within a pixel; the italic one must lean more than 2 pixels
  // further.
  EXPECT_NEAR(lean[0], 0, 1);
  EXPECT_GT(lean[1] - lean[0], 2);
}

TEST(GdiTextTest, UnderlineAndStrikeOutRunAcrossTheExtent) {
  for (int which = 0; which < 2; ++which) {
    Canvas c(60, 30);
    Selected s(c.dc(), MakeFont(20, FW_NORMAL, NONANTIALIASED_QUALITY, false, nullptr, which == 0, which == 1));
    SetTextColor(c.dc(), RGB(255, 255, 255));
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutA(c.dc(), 5, 2, "  ", 2);  // blanks: only the line shows
    const RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 5);
    // Two half-width blanks at height 20 are 10 each: 5 + 20 = 25.
    EXPECT_EQ(ink.right, 25);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 22 + 1);
    // The underline lies below the strike-out.
    if (which == 0) EXPECT_GT(ink.top, 2 + 14);
    else EXPECT_LT(ink.bottom, 2 + 17);
  }
}

TEST(GdiTextTest, SixteenBitTargetsGetTheColourInTheirFormat) {
  std::vector<WORD> pixels(40 * 30, 0);
  // A 40 by 30 target with an 80-byte pitch and 565 masks.
  GdiTarget t{reinterpret_cast<BYTE*>(pixels.data()), 40, 30, 80, {16, 0xF800, 0x07E0, 0x001F}};
  HDC dc = GdiCreateTargetDC(t);
  Selected s(dc, MakeFont(20));
  SetTextColor(dc, RGB(255, 0, 255));
  SetBkMode(dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(dc, 0, 0, SJ("あ"), 2));
  std::set<WORD> seen(pixels.begin(), pixels.end());
  // Magenta in 565 is 0xF800 | 0x001F = 0xF81F; no other value appears, because this font is not
  // antialiased.
  EXPECT_EQ(seen, (std::set<WORD>{0, 0xF81F}));
  DeleteDC(dc);
}

TEST(GdiTextTest, DeletedOrMissingFontsFallBackSafely) {
  Canvas c(40, 30);
  HFONT f = MakeFont(20);
  SelectObject(c.dc(), f);
  DeleteObject(f);  // still named by the DC: the default font serves
  SIZE e{};
  EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "A", 1, &e));
  // The default font has a height of 16.
  EXPECT_EQ(e.cy, 16);
  EXPECT_TRUE(TextOutA(c.dc(), 0, 0, "A", 1));
  // Without font files no font can be made.
  testing_hooks::SetFontFilesHidden(true);
  EXPECT_EQ(MakeFont(20), nullptr);
  EXPECT_EQ(GdiFontFileOf(""), nullptr);
  testing_hooks::SetFontFilesHidden(false);
  // A DC without pixels takes no text.
  HDC empty = CreateCompatibleDC(nullptr);
  // A memory DC with no bitmap selected has nowhere to draw.
  EXPECT_FALSE(TextOutA(empty, 0, 0, "A", 1));
  DeleteDC(empty);
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

std::string Fmt(const char* format, ...) {
  // Large enough for the 1024-character limit plus its terminator.
  char buf[1100];
  va_list args;
  va_start(args, format);
  wvsprintfA(buf, format, args);
  va_end(args);
  return buf;
}

TEST(GdiTextTest, WsprintfRules) {
  EXPECT_EQ(Fmt("FPS:%d/%d", 30, 60), "FPS:30/60");
  // A zero-padded negative number keeps its sign first: -3 in width 5 is -0003.
  EXPECT_EQ(Fmt("%5d|%-5d|%05d", -42, 7, -3), "  -42|7    |-0003");
  EXPECT_EQ(Fmt("%u %x %X %#x %08X", 4000000000u, 255u, 255u, 255u, 0xBEEFu), "4000000000 ff FF 0xff 0000BEEF");
  EXPECT_EQ(Fmt("%ld %lu %hd", -5, 5u, 6), "-5 5 6");
  EXPECT_EQ(Fmt("%I64d", -1234567890123LL), "-1234567890123");
  EXPECT_EQ(Fmt("[%s] [%.2s] [%6s] [%-4s]", "abc", "abc", "ab", "ab"), "[abc] [ab] [    ab] [ab  ]");
  EXPECT_EQ(Fmt("%c%c 100%%", 'o', 'k'), "ok 100%");
  EXPECT_EQ(Fmt("%s", (const char*)nullptr), "(null)");
  // No floating point in wsprintf: the type letter stands for itself.
  EXPECT_EQ(Fmt("%f", 1), "f");
  // INT_MIN is written this way because 2147483648 does not fit in an int and would not be passed
  // as one.
  EXPECT_EQ(Fmt("%d", -2147483647 - 1), "-2147483648");
  // Windows writes at most 1024 characters.
  EXPECT_EQ(Fmt("%s", std::string(2000, 'x').c_str()).size(), 1024u);
}

std::string Cut(size_t size, const char* format, ...) {
  // Eight guard bytes of '#' past the limit show any overrun.
  std::vector<char> buf(size + 8, '#');
  va_list args;
  va_start(args, format);
  const int n = GdiFormatV(buf.data(), size, format, args);
  va_end(args);
  // The returned count is the index of the terminator.
  EXPECT_EQ(buf[(size_t)n], '\0');
  EXPECT_EQ(buf[size], '#');  // nothing past the buffer
  return std::string(buf.data(), (size_t)n);
}

TEST(GdiTextTest, BoundedFormattingNeverSplitsADoubleByteCharacter) {
  const std::string kanji = SJ("漢字");  // 4 bytes
  EXPECT_EQ(Cut(5, "%s", kanji.c_str()), kanji);
  // A size of 4 leaves room for 3 bytes, which would split the second 2-byte character, so only
  // the first is kept.
  EXPECT_EQ(Cut(4, "%s", kanji.c_str()), kanji.substr(0, 2));
  EXPECT_EQ(Cut(4, "a%s", kanji.c_str()), "a" + kanji.substr(0, 2));
  // After "ab", one byte of room remains, too few for a whole character.
  EXPECT_EQ(Cut(3, "ab%s", kanji.c_str()), "ab");
  // A size of 1 holds only the terminator.
  EXPECT_EQ(Cut(1, "%s", "abc"), "");
}

}  // namespace
