#include "TextDrawTestSupport.h"
#include "tests/engine/sound/LogTail.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ItemCase {
  const char* text;
  const char* items;
};

TEST(CTextDrawGetChar, ItemsOfMarkup) {
  const ItemCase cases[] = {
      // blanks in front of a tag vanish; tags match in any case
      {"a <br>b", "a[BR]b[END]"},
      {"a b", "a b[END]"},
      {"a<HR>b", "a[HR]b[END]"},
      {"x</p>y", "x[BR]y[END]"},
      // entities, and only the entity
      {"&amp;lt;", "&lt;[END]"},
      {"&lt;&gt;&amp;", "<>&[END]"},
      {"&nbsp;", "&nbsp;[END]"},
      // CR counts a line and vanishes, LF vanishes
      {"a\r\nb", "ab[END]"},
      // comments, head and the page frame tags hand out nothing
      {"<!-- <BR> -->a", "a[END]"},
      {"<head><title>t</title></head>a", "a[END]"},
      {"<html><body>a</body></html>", "a[END]"},
      {"<P>a<B>b</B><U>c</U><S>d</S><I>e</I>", "abcde[END]"},
      {"<Bottom><Middle><Top>a", "a[END]"},
      // unknown tags are commands and hand out nothing
      {"a<BGCG 3,1>b", "ab[END]"},
      {"a<b", "a[END]"},
      // conditions: no query object answers true
      {"<if 3>A<else>B<endif>C", "AC[END]"},
      {"<if result == 0>A<else>B<endif>C", "BC[END]"},
      {"<if result != 0>A<else>B<endif>C", "AC[END]"},
      {"<if \"result\" == 0>A<endif>C", "C[END]"},
      {"<if other == 0>A<else>B<endif>", "B[END]"},
      {"<if result 0>A<else>B<endif>", "B[END]"},
      {"<if result==0>A<else>B<endif>C", "BC[END]"},
      {"<if result == 0>A<if 1>x<endif><endif>B", "B[END]"},
      {"<if result == 0>A<if 1>x<else>y<endif>z<else>B<endif>", "B[END]"},
      {"<if result == 0>A", "[SKIP]"},
      {"<if 1>A<else>B", "A[SKIP]"},
      {"<if result == -1>A<endif>", "[END]"},
      {"<if 1 x>A", "[END]"},
      // external characters are complements of their number
      {"<GAIJI 5>a", "{-6}a[END]"},
      {"<GAIJI -1>a", "[END]"},
      {"<GAIJI 5 a", "[END]"},
      {"<ReplaceString 0>a", "[END]"},
      // paragraph attributes
      {"<P align=\"right\">a", "a[END]"},
      {"<P align=\"middle\">a", "[END]"},
      {"<P align=\"left\"", "[END]"},
      {"<P style=1>a", "[END]"},
      // fonts
      {"<FONT face=\"Arial\">a", "[END]"},
      {"<FONT face=\"\">a", "a[END]"},
      {"<FONT size=3>a", "[END]"},
      {"<FONT size=\"x\">a", "[END]"},
      {"<FONT color=\"FF0000\">a", "[END]"},
      {"<FONT bold>a", "[END]"},
      {"<FONT size=\"1\"", "[END]"},
      // data slots
      {"<VDATA=\"3,10,-2\">a", "a[END]"},
      {"<VDATA=\"3\">a", "[END]"},
      {"<VDATA=\"16,1\">a", "[END]"},
      {"<VDATA=\"3,1,\">a", "[END]"},
      {"<VDATA=\"3,1\"a", "[END]"},
      {"<VDATA=\"3 1\">a", "[END]"},
      // choices
      {"<Select 0>a</Select 0>", "a[END]"},
      {"<Select -1>a", "[END]"},
      {"<Select 100000000>a", "[END]"},
      {"<IndentForBracket>a", "a[END]"},
      {"<IndentForBracket 2 x>a", "[END]"},
  };
  for (const ItemCase& c : cases) {
    ReaderTextDraw d;
    EXPECT_EQ(ReadItems(d, c.text), c.items) << c.text;
  }
}

TEST(CTextDrawGetChar, DoubleByteCharactersAndCodes) {
  ReaderTextDraw d;
  const std::string a = SJ("あ");  // 0x82 0xA0
  const std::string text = "x" + a + SJ("ゃ") + "<BR>";
  d.m_Work.SetText(text.c_str());
  int code = 0;
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_EQ(code, 'x');
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_EQ(code, 0x82 + 0xA0 * 256);
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_EQ(code, (unsigned char)SJ("ゃ")[0] + (unsigned char)SJ("ゃ")[1] * 256);
  EXPECT_EQ(d.GetChar(&code), 1);
  EXPECT_EQ(d.GetChar(&code), 3);
}

TEST(CTextDrawGetChar, LeadByteAtTheEndStaysInsideTheText) {
  // An exact-size buffer, so that a read past the end would be seen by the sanitizer.
  std::vector<char> text = {'a', '\x82', '\0'};
  ReaderTextDraw d;
  d.m_Work.SetText(text.data());
  EXPECT_EQ(ReadItems(d), "a{130}[END]");
  EXPECT_EQ(d.m_Work.m_lpCur, text.data() + 2);
}

TEST(CTextDrawGetChar, LineCounter) {
  ReaderTextDraw d;
  ReadItems(d, "a\r\nb\r\nc");
  EXPECT_EQ(d.m_Work.m_nLine, 3);
  ReaderTextDraw tagged;
  ReadItems(tagged, "a\r\n<BR>b");
  EXPECT_EQ(tagged.m_Work.m_nLine, 1);
}

TEST(CTextDrawGetChar, StyleAndAlignmentTagsChangeTheWorkingFormat) {
  ReaderTextDraw d;
  d.m_Work.SetText("<B><I><U><S><Middle><P align=\"center\">a</B></I>b<Top>c</P>d");
  int code = 0;
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_TRUE(d.m_Work.m_bBold);
  EXPECT_TRUE(d.m_Work.m_bItalic);
  EXPECT_TRUE(d.m_Work.m_bUnderline);
  EXPECT_TRUE(d.m_Work.m_bStrikeOut);
  EXPECT_EQ(d.m_Work.m_nVAlign, eTextVAlign_Middle);
  EXPECT_EQ(d.m_Work.m_nAlign, eTextAlign_Center);
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_FALSE(d.m_Work.m_bBold);
  EXPECT_FALSE(d.m_Work.m_bItalic);
  EXPECT_TRUE(d.m_Work.m_bUnderline);
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_EQ(d.m_Work.m_nVAlign, eTextVAlign_Top);
  EXPECT_EQ(d.GetChar(&code), 1);
  EXPECT_EQ(d.m_Work.m_nAlign, eTextAlign_Left);
}

TEST(CTextDrawGetChar, FontSizesFollowTheBaseSize) {
  struct Case {
    const char* tag;
    int size;
  } cases[] = {
      {"-4", 7}, {"-3", 9}, {"-2", 14}, {"-1", 18}, {"0", 28}, {"1", 42},
      {"2", 56}, {"3", 84}, {"4", 112}, {"5", 140}, {"+6", 168},
      // sizes that no plane could hold are kept drawable
      {"100", CTextSource::kMaxFontSize}, {"-100", 1}, {"2147483647", CTextSource::kMaxFontSize},
  };
  for (const Case& c : cases) {
    ReaderTextDraw d;
    std::string text = std::string("<FONT size=\"") + c.tag + "\">a";
    d.m_Work.SetText(text.c_str());
    int code = 0;
    ASSERT_EQ(d.GetChar(&code), 0) << c.tag;
    EXPECT_EQ(d.m_Work.m_nSize, c.size) << c.tag;
  }
  // nested tags are relative to the base size, and closing restores the outer one
  ReaderTextDraw d;
  d.m_Work.SetText("<FONT size=\"5\">a<FONT size=\"1\">b</FONT>c</FONT>d");
  int code = 0;
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_nSize, 140);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_nSize, 42);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_nSize, 140);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_nSize, 28);
  EXPECT_TRUE(d.m_Work.m_vSizeStack.empty());
}

// A size past the int range is held at the end of the range and kept, marked as held (its
// number is named, once); a tag inside it that leaves the size alone keeps the mark, one that
// sets an ordinary size drops it, and each close restores the size and the mark before it.
TEST(CTextDrawGetChar, AFontSizePastTheIntRangeIsKeptAndMarkedAsHeld) {
  ReaderTextDraw d;
  d.SetTextName("s.html");
  LogTail log;
  d.m_Work.SetText(
      "a<FONT size=\"99999999999\">b<FONT color=\"#ff0000\">c</FONT>d<FONT size=\"2\">e</FONT>f</FONT>g"
      "<FONT size=\"-99999999999\">h</FONT>");
  struct Step {
    int size;
    bool held;
  };
  const Step steps[] = {{28, false}, {CTextSource::kMaxFontSize, true}, {CTextSource::kMaxFontSize, true},
                        {CTextSource::kMaxFontSize, true}, {56, false}, {CTextSource::kMaxFontSize, true},
                        {28, false}, {1, true}};
  for (const Step& s : steps) {
    int code = 0;
    ASSERT_EQ(d.GetChar(&code), 0);
    SCOPED_TRACE(std::string(1, (char)code));
    EXPECT_EQ(d.m_Work.m_nSize, s.size);
    EXPECT_EQ(d.m_Work.m_bHeldSize, s.held);
  }
  EXPECT_EQ(ReadItems(d), "[END]");
  EXPECT_FALSE(d.m_Work.m_bHeldSize);
  EXPECT_TRUE(d.m_Work.m_vHeldSizeStack.empty());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "CTextDraw::GetCharでs.htmlの1行目のFONT sizeの1番目の数99999999999がintの範囲外",
                             "CTextDraw::GetCharでs.htmlの1行目のFONT sizeの1番目の数-99999999999がintの範囲外",
                         }));
}

TEST(CTextDrawGetChar, FontColourAndFaceAndTheirRestore) {
  ReaderTextDraw d;
  std::string text = std::string("<FONT color=\"#FF0000\" face=\"") + SJ("ＭＳ Ｐ明朝") +
                     "\">a<font Face=\"" + SJ("ＭＳ ゴシック") + "\" COLOR=\"#00ff80\">b</FONT>c</FONT>d";
  d.m_Work.SetText(text.c_str());
  int code = 0;
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_dwColor, 0x0000FFu);
  EXPECT_EQ(d.m_Work.m_nFace, 3);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_dwColor, 0x80FF00u);
  EXPECT_EQ(d.m_Work.m_nFace, 0);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_dwColor, 0x0000FFu);
  EXPECT_EQ(d.m_Work.m_nFace, 3);
  d.GetChar(&code);
  EXPECT_EQ(d.m_Work.m_dwColor, 0xFFFFFFu);
  EXPECT_EQ(d.m_Work.m_nFace, 0);

  const char* faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
  for (int i = 0; i < 4; ++i) {
    ReaderTextDraw f;
    std::string t = std::string("<FONT face=\"") + SJ(faces[i]) + "\">a";
    f.m_Work.SetText(t.c_str());
    ASSERT_EQ(f.GetChar(&code), 0) << i;
    EXPECT_EQ(f.m_Work.m_nFace, i);
  }
}

TEST(CTextDrawGetChar, FaultyFontTagKeepsItsPushesAndLogs) {
  ReaderTextDraw d;
  d.m_Work.SetText("\r\n\r<FONT size=\"2\" face=\"Arial\">a");
  ErrorLog.Out(std::string("marker"));
  int code = 0;
  EXPECT_EQ(d.GetChar(&code), 3);
  EXPECT_EQ(d.m_Work.m_nSize, 56);
  EXPECT_EQ(d.m_Work.m_vFaceStack.size(), 1u);
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()),
            "CTextDraw::GetCharで3行目のタグを読めない:<FONT size=\"2\" face=\"Arial\">");
}

// A "</FONT>" with no "<FONT" open: its file and line, once however often the page is read
// again, and nothing when a backlog page shows it again.
TEST(CTextDrawGetChar, UnmatchedFontCloseIsLoggedOnceWithItsPlaceAndChangesNothing) {
  ReaderTextDraw d;
  d.SetTextName("s.html");
  d.m_Work.SetText("a\r\n</FONT>b");
  LogTail log;
  for (int read = 0; read < 3; ++read) {
    d.m_Work.m_lpCur = d.m_Work.m_lpStart;
    EXPECT_EQ(ReadItems(d), "ab[END]");
  }
  EXPECT_EQ(d.m_Work.m_nSize, 28);
  EXPECT_EQ(d.m_Work.m_dwColor, 0xFFFFFFu);
  ReaderTextDraw backlog;
  backlog.m_bBackLog = true;
  EXPECT_EQ(ReadItems(backlog, "</FONT>c"), "c[END]");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"CTextDrawでs.htmlの2行目の<Font>の存在していない</Font>タグ"});
}

// A new name is a new text, which may stand where the old one stood: a number past the int
// range read in the old one does not silence a broken tag of the new one.
TEST(CTextDrawGetChar, ANewTextWhereTheOldOneStoodHasItsOwnSyntaxLine) {
  ReaderTextDraw d;
  char text[32];
  std::strcpy(text, "<VDATA=\"99999999999,1\">a");
  d.SetTextName("a.html");
  LogTail log;
  EXPECT_EQ(ReadItems(d, text), "[END]");
  std::strcpy(text, "<VDATA=\"16,1\">a");
  d.SetTextName("b.html");
  EXPECT_EQ(ReadItems(d, text), "[END]");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "CTextDraw::GetCharでa.htmlの1行目のVDATAの1番目の数99999999999がintの範囲外",
                             "CTextDraw::GetCharでb.htmlの1行目のタグを読めない:<VDATA=\"16,1\">",
                         }));
}

TEST(CTextDrawGetChar, EndOfTextIsNotLoggedButAnOpenTagIs) {
  ReaderTextDraw d;
  ErrorLog.Out(std::string("marker"));
  EXPECT_EQ(ReadItems(d, "abc"), "abc[END]");
  EXPECT_EQ(ErrorLog.GetLastMessage(), "marker");
  EXPECT_EQ(ReadItems(d, "a\r\n<b"), "a[END]");
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), "CTextDraw::GetCharで2行目のタグを読めない:<b");
}

TEST(CTextDrawGetChar, UnclosedConditionIsLogged) {
  ReaderTextDraw d;
  ErrorLog.Out(std::string("marker"));
  EXPECT_EQ(ReadItems(d, "a\r\n<if result == 3>b"), "a[SKIP]");
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), "CTextDraw::GetCharで2行目の条件に<endif>がない");
  // An "<else>" without its "<endif>" leaves its "<if " open: the line is the if's.
  const std::string text = "<if 1>a\r<else>b";
  EXPECT_EQ(ReadItems(d, text.c_str()), "a[SKIP]");
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), "CTextDraw::GetCharで1行目の条件に<endif>がない");
  // The same place read again (a page laid out anew) is not logged again; a named text
  // names its file.
  ErrorLog.Out(std::string("marker"));
  d.m_Work.m_lpCur = d.m_Work.m_lpStart;
  EXPECT_EQ(ReadItems(d), "a[SKIP]");
  EXPECT_EQ(ErrorLog.GetLastMessage(), "marker");
  d.SetTextName("s.html");
  d.m_Work.m_lpCur = d.m_Work.m_lpStart;
  EXPECT_EQ(ReadItems(d), "a[SKIP]");
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), "CTextDraw::GetCharでs.htmlの1行目の条件に<endif>がない");
}

// An "<else>" with no "<if " open is read over. A backlog page is a copy of one page, whose
// "<if " may stand on a page before it: there an "<else>" still skips to an "<endif>" that
// follows, and nothing is logged, the page having been read before.
TEST(CTextDrawGetChar, StrayElseIsReadOverExceptWhereABacklogPageMayLackItsIf) {
  struct Case {
    const char* text;
    bool backlog;
    const char* items;
    const char* log;  // the last log line ("marker" none)
  };
  const Case cases[] = {
      {"a\r\n<else>b", false, "ab[END]", "CTextDraw::GetCharで2行目の<else>に対応する<if>がない"},
      {"a<else>b<endif>c", true, "ac[END]", "marker"},
      {"a<else>b", true, "ab[END]", "marker"},
  };
  for (const Case& c : cases) {
    ReaderTextDraw d;
    d.m_bBackLog = c.backlog;
    ErrorLog.Out(std::string("marker"));
    EXPECT_EQ(ReadItems(d, c.text), c.items) << c.text;
    EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), c.log) << c.text;
  }
}

TEST(CTextDrawGetChar, DataSlots) {
  ReaderTextDraw d;
  d.m_Work.SetText("<VDATA=\"3,10,-2\"><VDATA=\"15 , 7 \" >a<VDATA=\"3,4\">");
  ReadItems(d);
  EXPECT_EQ(d.GetData(3), (std::vector<int>{4}));
  EXPECT_EQ(d.GetData(15), (std::vector<int>{7}));
  EXPECT_TRUE(d.GetData(16).empty());
  EXPECT_TRUE(d.GetData(-1).empty());
  ReaderTextDraw e;
  ReadItems(e, "<VDATA=\"3,10,-2\">");
  EXPECT_EQ(e.GetData(3), (std::vector<int>{10, -2}));
}

TEST(CTextDrawGetChar, ChoiceRangesTakeTheItemCount) {
  ReaderTextDraw d;
  d.m_vItems.resize(2);
  d.m_Work.SetText("<Select 1>a</Select 1><Select 1>");
  int code = 0;
  d.GetChar(&code);
  EXPECT_EQ(d.m_vSelect, (std::vector<int>{-1, -1, 2}));
  d.m_vItems.resize(5);
  d.GetChar(&code);
  EXPECT_EQ(d.m_vSelect, (std::vector<int>{-1, -1, 2, 5}));
  d.m_vItems.resize(9);
  d.GetChar(&code);
  EXPECT_EQ(d.m_vSelect, (std::vector<int>{-1, -1, 2, 5}));
}

TEST(CTextDrawGetChar, IndentCount) {
  struct Case {
    const char* text;
    int indent;
  } cases[] = {
      {"<IndentForBracket>", 1},     {"<IndentForBracket 3>", 3}, {"<IndentForBracket,2>", 2},
      {"<IndentForBracket -2>", 0},  {"<IndentForBracket 99999999>", CTextDraw::kMaxIndent},
  };
  for (const Case& c : cases) {
    ReaderTextDraw d;
    EXPECT_EQ(ReadItems(d, c.text), "[END]") << c.text;
    EXPECT_EQ(d.m_nIndent, c.indent) << c.text;
  }
}

TEST(CTextDrawGetChar, CommandsAreCollectedByPosition) {
  ReaderTextDraw d;
  const char* text = "a<BGCG 3,1>b < SEPLAY 2 >";
  EXPECT_EQ(ReadItems(d, text), "ab[END]");
  ASSERT_EQ(d.m_vCommands.size(), 2u);
  EXPECT_EQ(d.m_vCommands[0], text + 2);
  EXPECT_EQ(d.GetCommandText(0), "BGCG 3,1");
  EXPECT_EQ(d.GetCommandText(1), " SEPLAY 2 ");
  EXPECT_EQ(d.GetCommandText(2), "");
}

class FixedQuery : public CScenarioQuery {
 public:
  explicit FixedQuery(std::vector<int>* asked) : m_asked(asked) {}
  bool Query(int n) override {
    m_asked->push_back(n);
    return n % 2 == 0;
  }

 private:
  std::vector<int>* m_asked;
};

TEST(CTextDrawGetChar, NumericConditionsAskTheQueryObject) {
  std::vector<int> asked;
  ReaderTextDraw d;
  d.SetQuery(CRingPtr<CScenarioQuery>(new FixedQuery(&asked)));
  EXPECT_EQ(ReadItems(d, "<if 2>A<else>B<endif><if 3>C<else>D<endif>"), "AD[END]");
  EXPECT_EQ(asked, (std::vector<int>{2, 3}));
  EXPECT_TRUE(d.GetQuery());
}

// What the reader skips (comments, the head) holds no conditions, neither for pairing an
// "<else>" or "<endif>" with its "<if " nor for stepping over a false block; a tag may go
// on over lines to its ">", and only one that meets another "<" first has lost it; a comment
// or head never closed is named as such. One line at most, the one given.
TEST(CTextDrawGetChar, CommentsLineEndsAndRunOnTagsAreReadAsWritten) {
  struct Case {
    const char* text;
    const char* items;
    const char* log;  // "" none
  };
  const Case cases[] = {
      {"<if 2>a<!-- <endif> here? --><endif>b", "ab[END]", ""},
      {"<if 1>a<!-- <endif> here? --><endif>b", "b[END]", ""},
      {"<if 1>a<!-- <if 2> --><else>b<endif>c", "bc[END]", ""},
      {"<if 2>a<head><endif></head><else>b<endif>c", "ac[END]", ""},
      {"<if 1>a<!-- never closed <endif>b", "b[END]", ""},
      {"<BGCG 1\r\n 2\r\n>a", "a[END]", ""},
      {"x<BGCG 1\r\nb<HR>c", "xc[END]", "CTextDraw::GetCharで1行目のタグ<BGCG 1が>で閉じないまま次の<に続いている"},
      {"a\r\n<!-- note <BR>b", "a[END]", "CTextDraw::GetCharで2行目の<!--が-->で閉じられていない"},
      {"<head><title>t</title>\r\na", "[END]", "CTextDraw::GetCharで1行目の<head>が</head>で閉じられていない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReaderTextDraw d;
    std::vector<int> asked;
    d.SetQuery(CRingPtr<CScenarioQuery>(new FixedQuery(&asked)));
    LogTail log;
    EXPECT_EQ(ReadItems(d, c.text), c.items);
    const std::vector<std::string> lines = log.Lines();
    if (*c.log == '\0') {
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{c.log});
    }
  }
}

TEST(CTextDrawGetChar, VariableConditionsReadTheSharedResult) {
  ReaderTextDraw d;
  std::vector<CRingPtr<int>> values = d.m_vVarValue;
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(*d.m_vVarName[0], "result");
  EXPECT_EQ(*values[0], -1);
  *values[0] = 2;
  EXPECT_EQ(ReadItems(d, "<if result == 2>A<else>B<endif><if result != 2>C<endif>"), "A[END]");
}

TEST(CTextDrawGetChar, ReplacementStrings) {
  ReaderTextDraw d;
  CRingPtr<std::vector<std::string>> list(new std::vector<std::string>{"A<B>", "", std::string(SJ("あ")) + "\x82"});
  d.SetReplaceList(list);
  EXPECT_EQ(ReadItems(d, "x<ReplaceString 0>y<ReplaceString 1>z<ReplaceString 2><ReplaceString 3>"),
            "xA<B>yz{41090}{130}[END]");
  // a replacement is dropped when the list is replaced mid-way
  d.m_Work.SetText("<ReplaceString 0>q");
  int code = 0;
  ASSERT_EQ(d.GetChar(&code), 0);
  EXPECT_EQ(code, 'A');
  d.SetReplaceList(CRingPtr<std::vector<std::string>>());
  EXPECT_EQ(ReadItems(d), "q[END]");
}

TEST(CTextDrawGetChar, PushedBackItemComesFirst) {
  ReaderTextDraw d;
  d.m_Work.SetText("a");
  d.m_nPushCode = -1;
  d.m_nPushResult = 1;
  int code = 0;
  EXPECT_EQ(d.GetChar(&code), 1);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(ReadItems(d), "a[END]");
}

// Broken markup of every kind must end reading with a clear result and never leave the
// text; each text sits in a buffer of its exact size.
TEST(CTextDrawGetChar, BrokenMarkupEndsSafely) {
  const char* broken[] = {
      "<",         "<<<<",        "&",          "&am",          "<!--",           "<!-- -- >",
      "<head>",    "<FONT",       "<FONT ",     "<FONT size=",  "<FONT size=\"",  "<FONT size=\"1",
      "<FONT color=\"#", "<FONT color=\"#12", "<FONT face=\"", "<FONT face=\"\x82", "<P ", "<P align=\"",
      "<P align=\"left", "<VDATA=\"",   "<VDATA=\"1", "<VDATA=\"1,",   "<VDATA=\"1,2",   "<VDATA=\"1,2\"",
      "<IndentForBracket", "<GAIJI ",  "<GAIJI 1",   "<ReplaceString ", "<Select ",     "<Select 1",
      "</Select ", "<if ",        "<if \"",     "<if \"result",  "<if result",    "<if result ==",
      "<if result == 1", "<if 1",  "<if 1>",     "<else>",       "<if x == 1><if 2><else>", "\x82",
      "a\x82<",    "<if x == 1>\x82", "<FONT size=\"99999999999999999999\">", "<Select 99999999999>",
      "<GAIJI 2147483648>", "<VDATA=\"-2147483649,1\">", "&lt", "<BR", "</FONT", "<\x82>",
  };
  for (const char* b : broken) {
    std::vector<char> text(b, b + std::strlen(b) + 1);
    ReaderTextDraw d;
    d.m_Work.SetText(text.data());
    std::string items = ReadItems(d, 64);
    EXPECT_TRUE(items.ends_with("[END]") || items.ends_with("[SKIP]")) << b << " -> " << items;
    EXPECT_GE(d.m_Work.m_lpCur, text.data()) << b;
    EXPECT_LE(d.m_Work.m_lpCur, text.data() + text.size() - 1) << b;
    // once ended, the reader stays ended
    int code = 0;
    int again = d.GetChar(&code);
    EXPECT_TRUE(again == 3 || again == 4 || again == 0) << b;
  }
}

// Random damage to a markup that uses every tag: reading must end inside the buffer.
TEST(CTextDrawGetChar, RandomlyDamagedMarkupEndsSafely) {
  const std::string base = std::string("<html><head>h</head><body><!-- c -->a <br>&amp;&lt;&gt;") +
                           "<FONT size=\"1\" color=\"#102030\" face=\"" + SJ("ＭＳ 明朝") + "\">" + SJ("あい") +
                           "</FONT><B>b</B><U>u</U><S>s</S><I>i</I><P align=\"right\">p</P>" +
                           "<VDATA=\"2,1,-3\"><IndentForBracket 1><GAIJI 2><ReplaceString 0><Middle>" +
                           "<Select 0>x</Select 0><if result == 0>t<else>f<endif><if 1>n<endif>" +
                           "<BGCG 3 1><HR>\r\n</body></html>";
  CRingPtr<std::vector<std::string>> list(new std::vector<std::string>{"R"});
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int round = 0; round < 400; ++round) {
    std::vector<char> text(base.begin(), base.end());
    int edits = 1 + next() % 6;
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = (char)(next() & 0xFF); break;
        case 1: text.erase(text.begin() + at, text.begin() + std::min(text.size(), at + 1 + next() % 8)); break;
        case 2: text.resize(at); break;
      }
    }
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    text.push_back('\0');
    ReaderTextDraw d;
    d.SetReplaceList(list);
    d.m_Work.SetText(text.data());
    std::string items = ReadItems(d, 4096);
    ASSERT_FALSE(items.ends_with("[MORE]")) << round;
    ASSERT_GE(d.m_Work.m_lpCur, text.data());
    ASSERT_LE(d.m_Work.m_lpCur, text.data() + text.size() - 1);
  }
}

}  // namespace
