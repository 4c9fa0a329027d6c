#include "TextDrawTestSupport.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/text/CTextFont.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the layout asks of the character plane instead of drawing.
class LayoutTextDraw : public ReaderTextDraw {
 public:
  struct Rendered {
    int code;
    int size;
    bool bold;
    RECT item;
  };
  void RenderChar(const CTextSource& format, int code, RECT* item) override {
    rendered.push_back({code, format.m_nSize, format.m_bBold, *item});
  }
  int CreatePlane(int width, int height) override {
    planes.push_back({width, height});
    return 0;
  }
  // Lays out text from its start.
  int Layout(const std::string& text, bool render = false) {
    m_text = text;
    m_Source.SetText(m_text.c_str());
    return LayoutPage(render);
  }
  std::vector<Rendered> rendered;
  std::vector<std::pair<int, int>> planes;

 private:
  std::string m_text;
};

std::string Repeat(const char* utf8, int n) {
  std::string one = SJ(utf8), out;
  for (int i = 0; i < n; ++i) out += one;
  return out;
}

// The font layer measures a full-width character of size 28 as 31 x 31 (cell plus the
// 3-pixel margin); the layout tests are written in those units.
TEST(CTextDrawLayout, MeasuresFullWidthCharactersAtTheirCell) {
  LayoutTextDraw d;
  std::string text = std::string(SJ("あ")) + "A<HR>";
  d.m_Work.SetText(text.c_str());
  RECT size{};
  ASSERT_EQ(d.MeasureNextChar(&size), 0);
  EXPECT_EQ(size.right, 31);
  EXPECT_EQ(size.bottom, 31);
  EXPECT_FALSE(d.m_bGaiji);
  ASSERT_EQ(d.MeasureNextChar(&size), 0);
  EXPECT_EQ(size.right, 17);
  EXPECT_EQ(d.MeasureNextChar(&size), 2);
}

TEST(CTextDrawLayout, LinesWrapAtTheWidth) {
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout(Repeat("あ", 21) + "<HR>"), 0);
  ASSERT_EQ(d.m_vItems.size(), 21u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(d.m_vItems[i].left, 31 * i) << i;
    EXPECT_EQ(d.m_vItems[i].top, 0) << i;
  }
  EXPECT_EQ(d.m_vItems[19].right, 19 * 31 + 31 - 4);
  EXPECT_EQ(d.m_vItems[20].left, 0);
  EXPECT_EQ(d.m_vItems[20].top, 33);  // 31 high line plus the line space
  EXPECT_EQ(d.m_vItems[20].bottom, 64);
}

TEST(CTextDrawLayout, ProhibitedCharactersHangOrBreakTogether) {
  struct Case {
    const char* name;
    std::string text;
    size_t firstOfLine2;
  } cases[] = {
      {"21st may not begin a line: it hangs", Repeat("あ", 20) + SJ("。") + SJ("い") + "<HR>", 21},
      {"21st and 22nd may not: the line breaks before both", Repeat("あ", 20) + SJ("。、") + "<HR>", 20},
      {"hanging before a line break", Repeat("あ", 20) + SJ("。") + "<BR>" + SJ("い") + "<HR>", 21},
      {"hanging before the page end", Repeat("あ", 20) + SJ("ゃ") + "<HR>", 21},
  };
  for (const Case& c : cases) {
    LayoutTextDraw d;
    d.SetProhibitString(std::string(SJ("。、ゃ")));
    ASSERT_EQ(d.Layout(c.text), 0) << c.name;
    ASSERT_GT(d.m_vItems.size(), c.firstOfLine2 - 1) << c.name;
    const RECT& last1 = d.m_vItems[c.firstOfLine2 - 1];
    EXPECT_EQ(last1.top, 0) << c.name;
    EXPECT_EQ(last1.left, 31 * (int)(c.firstOfLine2 - 1)) << c.name;
    if (c.firstOfLine2 < d.m_vItems.size()) {
      EXPECT_EQ(d.m_vItems[c.firstOfLine2].left, 0) << c.name;
      EXPECT_EQ(d.m_vItems[c.firstOfLine2].top, 33) << c.name;
    }
  }
  // a hung character sits beyond the width
  LayoutTextDraw d;
  d.SetProhibitString(std::string(SJ("。")));
  d.Layout(Repeat("あ", 20) + SJ("。") + SJ("い") + "<HR>");
  EXPECT_GT(d.m_vItems[20].right, 640);
}

TEST(CTextDrawLayout, ProhibitedStringReadsDoubleByteCharacters) {
  LayoutTextDraw d;
  const std::string small = SJ("ゃ");  // trail byte 0xE1
  d.SetProhibitString(std::string("a") + small + "\x82");
  EXPECT_TRUE(d.IsProhibitChar((unsigned char)small[0] + (unsigned char)small[1] * 256));
  EXPECT_TRUE(d.IsProhibitChar('a'));
  EXPECT_TRUE(d.IsProhibitChar(0x82));  // a lead byte at the end stands alone
  EXPECT_FALSE(d.IsProhibitChar((unsigned char)small[1]));
  d.SetProhibitString("");
  EXPECT_FALSE(d.IsProhibitChar('a'));
}

TEST(CTextDrawLayout, LineHeightsAndEmptyLines) {
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout(std::string(SJ("あ")) + "<BR><BR>" + SJ("い") + "<BR>" + SJ("う") + "<HR>", true), 0);
  ASSERT_EQ(d.m_vItems.size(), 3u);
  EXPECT_EQ(d.m_vItems[0].top, 0);
  EXPECT_EQ(d.m_vItems[1].top, 33 + 30);  // the empty line adds the line height only
  EXPECT_EQ(d.m_vItems[2].top, 33 + 30 + 33);
  ASSERT_EQ(d.planes.size(), 1u);
  EXPECT_EQ(d.planes[0], std::make_pair(31, 33 * 3 + 30));
  // a page break closes an empty line without height
  LayoutTextDraw e;
  e.Layout(std::string(SJ("あ")) + "<BR><HR>", true);
  EXPECT_EQ(e.planes[0].second, 33);
}

TEST(CTextDrawLayout, PageWithoutCharacters) {
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout("<HR>", true), 0);
  EXPECT_TRUE(d.m_vItems.empty());
  EXPECT_EQ(d.planes, (std::vector<std::pair<int, int>>{{1, 1}}));
  LayoutTextDraw lines;
  ASSERT_EQ(lines.Layout("<BR><BR><HR>", true), 0);
  EXPECT_EQ(lines.planes, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(CTextDrawLayout, VerticalAlignmentWithinTheLine) {
  // size -1 of 28 is 18, measured 21 high on a line of 31
  const std::string text = std::string(SJ("あ")) + "<Middle><FONT size=\"-1\">" + SJ("い") + "<Top>" + SJ("う") +
                           "<Bottom>" + SJ("え") + "</FONT><HR>";
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout(text), 0);
  ASSERT_EQ(d.m_vItems.size(), 4u);
  EXPECT_EQ(d.m_vItems[1].top, 5);
  EXPECT_EQ(d.m_vItems[1].bottom, 26);
  EXPECT_EQ(d.m_vItems[2].top, 0);
  EXPECT_EQ(d.m_vItems[2].bottom, 21);
  EXPECT_EQ(d.m_vItems[3].top, 10);
  EXPECT_EQ(d.m_vItems[3].bottom, 31);
}

TEST(CTextDrawLayout, HorizontalAlignment) {
  struct Case {
    const char* tag;
    int left;
  } cases[] = {{"", 0}, {"<P align=\"right\">", 340}, {"<P align=\"center\">", 170}};
  for (const Case& c : cases) {
    LayoutTextDraw d;
    d.m_Source.m_nCharSpace = 3;  // each character advances by 30: ten make 300
    std::string text = std::string(c.tag) + Repeat("あ", 10) + "</P>" + SJ("い") + "<HR>";
    d.m_Source.SetText(text.c_str());
    ASSERT_EQ(d.LayoutPage(false), 0) << c.tag;
    EXPECT_EQ(d.m_vItems[0].left, c.left) << c.tag;
    EXPECT_EQ(d.m_vItems[9].left, c.left + 270) << c.tag;
    EXPECT_EQ(d.m_vItems[10].left, 0) << c.tag;  // "</P>" ends the paragraph's alignment
  }
}

// An italic character's picture is measured 7 wider at size 28 for its slant; it still advances
// as the upright one, so lines and wraps fall where they would upright.
TEST(CTextDrawLayout, ItalicCharactersAdvanceAsUprightOnes) {
  struct Case {
    const char* text;
    std::vector<int> lefts;
  } cases[] = {
      {"<I>あいう</I>", {0, 31, 62}},
      {"あ<I>い</I>う", {0, 31, 62}},
      {"<I>A</I>B<I>う</I>", {0, 17, 34}},
  };
  for (const Case& c : cases) {
    LayoutTextDraw d;
    ASSERT_EQ(d.Layout(std::string(SJ(c.text)) + "<HR>"), 0) << c.text;
    ASSERT_EQ(d.m_vItems.size(), c.lefts.size()) << c.text;
    for (size_t i = 0; i < c.lefts.size(); ++i) EXPECT_EQ(d.m_vItems[i].left, c.lefts[i]) << c.text << " " << i;
  }
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout("<I>" + Repeat("あ", 21) + "</I><HR>"), 0);
  ASSERT_EQ(d.m_vItems.size(), 21u);
  EXPECT_EQ(d.m_vItems[19].left, 19 * 31);
  EXPECT_EQ(d.m_vItems[19].right, 19 * 31 + 31 + 7 - 4);  // the slant's room stays in the item
  EXPECT_EQ(d.m_vItems[20].left, 0);  // the same wrap as upright
  EXPECT_EQ(d.m_vItems[20].top, 33);
  // a prohibited italic character hangs where an upright one does
  LayoutTextDraw p;
  p.SetProhibitString(std::string(SJ("。")));
  ASSERT_EQ(p.Layout("<I>" + Repeat("あ", 20) + SJ("。") + "</I>" + SJ("い") + "<HR>"), 0);
  ASSERT_EQ(p.m_vItems.size(), 22u);
  EXPECT_EQ(p.m_vItems[20].left, 20 * 31);  // hangs on the first line
  EXPECT_EQ(p.m_vItems[21].left, 0);
  EXPECT_EQ(p.m_vItems[21].top, 33);
}

TEST(CTextDrawLayout, IndentForBracketAppliesFromTheNextLine) {
  LayoutTextDraw d;
  ASSERT_EQ(d.Layout(std::string("<IndentForBracket>") + Repeat("あ", 45) + "<HR>"), 0);
  ASSERT_EQ(d.m_vItems.size(), 45u);
  EXPECT_EQ(d.m_vItems[0].left, 0);
  EXPECT_EQ(d.m_vItems[20].left, 31);  // the second line starts one advance in
  EXPECT_EQ(d.m_vItems[20].top, 33);
  EXPECT_EQ(d.m_vItems[38].top, 33);  // and holds one character less
  EXPECT_EQ(d.m_vItems[38].left, 31 * 19);
  EXPECT_EQ(d.m_vItems[39].left, 31);
  EXPECT_EQ(d.m_vItems[39].top, 66);
  // a centred line ignores the indent, though the width test counts it
  LayoutTextDraw c;
  ASSERT_EQ(c.Layout(std::string("<IndentForBracket>") + SJ("あ") + "<BR><P align=\"center\">" + Repeat("い", 2) +
                     "<HR>"),
            0);
  EXPECT_EQ(c.m_vItems[1].left, (640 - 62) / 2);
}

TEST(CTextDrawLayout, RenderingReadsThePageAgainInItsFormats) {
  LayoutTextDraw d;
  const std::string text = std::string("A<B>") + SJ("あ") + "</B><FONT size=\"1\">b</FONT><BGCG 1><HR>next";
  ASSERT_EQ(d.Layout(text, true), 0);
  ASSERT_EQ(d.rendered.size(), 3u);
  EXPECT_EQ(d.rendered[0].code, 'A');
  EXPECT_FALSE(d.rendered[0].bold);
  EXPECT_TRUE(d.rendered[1].bold);
  EXPECT_EQ(d.rendered[2].size, 42);
  EXPECT_EQ(d.rendered[2].item.left, d.m_vItems[2].left);
  EXPECT_EQ(d.rendered[2].item.top, d.m_vItems[2].top);
  ASSERT_EQ(d.m_vCommands.size(), 1u);  // collected once, not once per reading
  EXPECT_EQ(d.GetCommandText(0), "BGCG 1");
  EXPECT_STREQ(d.m_Work.m_lpCur, "next");
  // the format of the page's start is untouched
  EXPECT_FALSE(d.m_Source.m_bBold);
  EXPECT_EQ(d.m_Source.m_nSize, 28);
}

TEST(CTextDrawLayout, TextEndingWithoutPageBreakIsNotRendered) {
  struct Case {
    std::string text;
    int result;
  } cases[] = {
      {std::string(SJ("あい")), 3},
      {std::string(SJ("あ")) + "<if result == 1>x", 4},
      {std::string(SJ("あ")) + "<GAIJI 0>", -1},  // no external characters attached
  };
  for (const Case& c : cases) {
    LayoutTextDraw d;
    ErrorLog.Out(std::string("marker"));
    EXPECT_EQ(d.Layout(c.text, true), c.result) << c.result;
    // a text that simply ends is no error; an open condition or a character that cannot
    // be measured is
    EXPECT_EQ(ErrorLog.GetLastMessage() != "marker", c.result != 3) << c.result;
    EXPECT_TRUE(d.planes.empty());
    EXPECT_TRUE(d.rendered.empty());
  }
}

TEST(CTextDrawLayout, SkipPageCollectsCommandsOnly) {
  LayoutTextDraw d;
  d.m_Source.SetText("a<SEPLAY 1>b<BR>c<HR>rest");
  d.m_vItems.resize(3);
  EXPECT_EQ(d.SkipPage(), 0);
  EXPECT_TRUE(d.m_vItems.empty());
  ASSERT_EQ(d.m_vCommands.size(), 1u);
  EXPECT_STREQ(d.m_Work.m_lpCur, "rest");
  d.m_Source = d.m_Work;
  EXPECT_EQ(d.SkipPage(), 3);
}

TEST(CTextDrawLayout, SeekPosition) {
  LayoutTextDraw d;
  const char* text = "ab<B>cd<HR>ef";
  d.m_Source.SetText(text);
  d.m_Source.SetPos(9);
  EXPECT_EQ(d.SeekPosition(0), 0);
  EXPECT_EQ(d.m_Source.m_lpCur, text);
  EXPECT_EQ(d.SeekPosition(2), 0);
  EXPECT_EQ(d.m_Source.GetPos(), 2);
  EXPECT_FALSE(d.m_Source.m_bBold);
  // a tag is read with the character behind it: the first stop at or past 3 is behind "c"
  EXPECT_EQ(d.SeekPosition(3), 0);
  EXPECT_EQ(d.m_Source.GetPos(), 6);
  EXPECT_TRUE(d.m_Source.m_bBold);
  EXPECT_EQ(d.SeekPosition(100), 1);
}

TEST(CTextDrawLayout, PageOperationsForgetWhatAnEarlierReadLeftPending) {
  LayoutTextDraw d;
  CRingPtr<std::vector<std::string>> list(new std::vector<std::string>{"XYZ"});
  d.SetReplaceList(list);
  d.m_Work.SetText("<ReplaceString 0>");
  int code = 0;
  d.GetChar(&code);  // a replacement under way
  d.m_nPushCode = 'Q';
  d.m_nPushResult = 0;
  ASSERT_EQ(d.Layout(std::string(SJ("あ")) + "<HR>"), 0);
  EXPECT_EQ(d.m_vItems.size(), 1u);
}

TEST(CTextDrawLayout, BacklogModeUsesTheBacklogColours) {
  LayoutTextDraw d;
  CTextSource format;
  format.m_dwColor = 0x123456;
  format.m_dwShadowColor = 0x654321;
  format.m_nSize = 20;
  format.m_nFace = 2;
  format.m_bBold = true;
  format.m_bItalic = true;
  CTextFont font;
  d.SetupFont(font, format, "x");
  EXPECT_EQ(font.GetColor(), 0x123456u);
  EXPECT_EQ(font.GetShadowColor(), 0x654321u);
  EXPECT_EQ(font.GetWeight(), 700);
  EXPECT_EQ(font.GetFontSize(), 20);
  EXPECT_TRUE(font.IsItalic());
  EXPECT_FALSE(font.IsUnderline());
  EXPECT_EQ(font.GetText(), "x");
  d.m_bBackLog = true;
  d.SetupFont(font, format, "y");
  EXPECT_EQ(font.GetColor(), 0x808080u);
  EXPECT_EQ(font.GetShadowColor(), (COLORREF)-1);
}

TEST(CTextDrawLayout, OversizedPagesAreCutToThePlaneLimit) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "a<BR>";
  text += "<HR>";
  LayoutTextDraw d;
  d.m_Source.m_nLineHeight = 100;
  d.m_Source.m_nLineSpace = 0;
  ErrorLog.Out(std::string("marker"));
  ASSERT_EQ(d.Layout(text, true), 0);
  ASSERT_EQ(d.planes.size(), 1u);
  EXPECT_EQ(d.planes[0].second, CTextDraw::kMaxPlaneSize);
  EXPECT_NE(ErrorLog.GetLastMessage(), "marker");
}

TEST(CTextDrawLayout, ChoiceRangesHoldItemIndices) {
  LayoutTextDraw d;
  const std::string text = std::string("<Select 0>") + SJ("はい") + "</Select 0><BR><Select 1>" + SJ("いいえ") +
                           "</Select 1><HR>";
  ASSERT_EQ(d.Layout(text, true), 0);
  EXPECT_EQ(d.m_vSelect, (std::vector<int>{0, 2, 2, 5}));
  ASSERT_EQ(d.m_vItems.size(), 5u);
  EXPECT_EQ(d.m_vItems[2].top, 33);
  // the next page starts with no ranges
  d.m_Source = d.m_Work;
  d.Layout(std::string(SJ("あ")) + "<HR>");
  EXPECT_TRUE(d.m_vSelect.empty());
}

TEST(CTextDrawLayout, SelectListSharesResult) {
  LayoutTextDraw d;
  std::vector<CRingPtr<int>> list = d.GetSelectList();
  ASSERT_EQ(list.size(), 1u);
  *list[0] = 1;
  EXPECT_EQ(d.Layout("<if result == 1>" + std::string(SJ("あ")) + "<endif><HR>"), 0);
  EXPECT_EQ(d.m_vItems.size(), 1u);
}

}  // namespace
