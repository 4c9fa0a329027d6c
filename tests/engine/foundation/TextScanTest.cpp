#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CStringScanner.h"
#include "engine/foundation/TextScan.h"
#include "platform/sjis.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <initializer_list>
#include <string>

namespace {

// Where the cursor stopped, as the rest of the text.
std::string Rest(const char* cursor) { return cursor ? cursor : "(null)"; }

// Double-byte characters whose trail bytes look like ASCII delimiters.
const std::string kSo = "\x83\x5C";            // ソ, trail byte '\\'
const std::string kBracketTrail = "\x81\x5D";  // trail byte ']'

// A scan of one value: what it answers, the value it leaves and where the cursor stops.
template <class V>
struct ScanCase {
  const char* text;
  int result;
  V value;
  const char* rest;
};

// Runs scan(&cursor, &value) over each case, the value starting at `start` each time.
template <class V>
void ExpectScans(int (*scan)(const char**, V*), V start, std::initializer_list<ScanCase<V>> cases) {
  for (const ScanCase<V>& c : cases) {
    const char* cursor = c.text;
    V value = start;
    EXPECT_EQ(scan(&cursor, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(Rest(cursor), c.rest) << c.text;
  }
}

}  // namespace

TEST(StringScanner, KeywordNumberAndQuotedString) {
  CStringScanner s;
  std::string out;
  int value = 99;
  EXPECT_FALSE(s.MatchKeyword("abc"));  // no text yet
  EXPECT_EQ(s.GetNum(&value), 1);
  EXPECT_EQ(s.GetQuotedString(out), 1);

  s.SetText("  ,ABC 12");
  EXPECT_FALSE(s.MatchKeyword("abd"));
  EXPECT_EQ(Rest(s.GetCursor()), "ABC 12");  // blanks stay skipped on a miss
  EXPECT_TRUE(s.MatchKeyword("abc"));
  EXPECT_EQ(s.GetNum(&value), 0);
  EXPECT_EQ(value, 12);

  s.SetText("#bgclear");
  EXPECT_TRUE(s.MatchKeyword("#BG"));  // prefix match
  EXPECT_EQ(Rest(s.GetCursor()), "clear");

  struct NumCase {
    const char* text;
    int result;
    int value;
    const char* rest;
  };
  const NumCase nums[] = {
      {"-x", 0, 0, "x"},
      {"x", 1, 99, "x"},
      {"+5", 1, 99, "+5"},  // no "+"
      {"\t-2147483648,", 0, INT_MIN, ","},
      {"2147483647", 0, INT_MAX, ""},
  };
  for (const NumCase& c : nums) {
    value = 99;
    s.SetText(c.text);
    EXPECT_EQ(s.GetNum(&value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(Rest(s.GetCursor()), c.rest) << c.text;
  }

  struct QuoteCase {
    std::string text;
    int result;
    std::string out;
    std::string rest;
  };
  const QuoteCase quotes[] = {
      {" \"a b\" c", 0, "a b", " c"},
      {"x\"a\"", 2, "", "x\"a\""},
      {"\"open", 3, "", ""},
      {"\"" + kSo + "\"", 0, kSo, ""},
  };
  for (const QuoteCase& c : quotes) {
    out.clear();
    s.SetText(c.text.c_str());
    EXPECT_EQ(s.GetQuotedString(out), c.result) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
    EXPECT_EQ(Rest(s.GetCursor()), c.rest) << c.text;
  }
}

TEST(StringScanner, OverlongQuotedStringIsCutOnACharacterBoundary) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  // 254 single bytes then a double-byte character: byte 255 would split it.
  std::string text = "\"" + std::string(254, 'a') + kSo + "tail\" next";
  CStringScanner s;
  s.SetText(text.c_str());
  std::string out;
  EXPECT_EQ(s.GetQuotedString(out), 0);
  EXPECT_EQ(out, std::string(254, 'a'));
  EXPECT_EQ(Rest(s.GetCursor()), " next");
  EXPECT_NE(dir.read("ErrorLog.txt").find("CStringScanner::GetQuotedString"), std::string::npos);
}

TEST(TextScan, MatchKeywordMovesOnlyOnAMatch) {
  struct Case {
    const char* text;
    const char* keyword;
    bool matched;
    const char* rest;
  };
  const Case cases[] = {
      {"  #SpriteMax 3", "#spritemax", true, " 3"},
      {"  #SpriteMax 3", "#Sprite", true, "Max 3"},
      {"  #Sprite", "#spritemax", false, "  #Sprite"},  // text ends mid-keyword
      {"  abc", "abd", false, "  abc"},
      {"\r\n\tx", "X", true, ""},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    EXPECT_EQ(MatchKeyword(&cursor, c.keyword), c.matched) << c.text << " / " << c.keyword;
    EXPECT_EQ(Rest(cursor), c.rest) << c.text << " / " << c.keyword;
  }
  const char* cursor = "abc";
  EXPECT_FALSE(MatchKeyword(&cursor, nullptr));
  // A double-byte keyword compares its trail byte exactly, not as a letter.
  std::string upper = "\x83" "A";  // lead byte + 'A'
  std::string lower = "\x83" "a";
  cursor = lower.c_str();
  EXPECT_FALSE(MatchKeyword(&cursor, upper.c_str()));
}

TEST(TextScan, SearchSkipsTrailBytes) {
  const std::string onlyTrail = "ab" + kBracketTrail + kSo + "cd";
  struct Case {
    std::string text;
    const char* find;
    int result;
    std::string rest;
  };
  const Case cases[] = {
      {onlyTrail, "]", 1, onlyTrail},
      {onlyTrail, "\\", 1, onlyTrail},
      {onlyTrail + "]x", "]", 0, "x"},
      {"<tag>body</tag>", "</", 0, "tag>"},
      {"abc", "", 0, "abc"},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text.c_str();
    EXPECT_EQ(SkipToString(&cursor, c.find), c.result) << c.find;
    EXPECT_EQ(Rest(cursor), c.rest) << c.find;
  }
}

TEST(TextScan, CopyToStringRespectsTheBufferSize) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  char buf[8];
  const char* cursor = "name>rest";
  EXPECT_EQ(CopyToString(&cursor, ">", buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "name");
  EXPECT_EQ(Rest(cursor), "rest");

  // Exactly full: 7 characters and the NUL.
  cursor = "1234567>";
  EXPECT_EQ(CopyToString(&cursor, ">", buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "1234567");

  // Too long: what fits, no half character, the cursor stays.
  std::string text = "123456" + kSo + ">";
  cursor = text.c_str();
  EXPECT_EQ(CopyToString(&cursor, ">", buf, sizeof(buf)), 2);
  EXPECT_STREQ(buf, "123456");
  EXPECT_EQ(Rest(cursor), text);
  EXPECT_NE(dir.read("ErrorLog.txt").find("CopyToString"), std::string::npos);

  cursor = "no end";
  EXPECT_EQ(CopyToString(&cursor, ">", buf, sizeof(buf)), 1);
  cursor = "x>";
  EXPECT_EQ(CopyToString(&cursor, ">", buf, 0), 2);
}

TEST(TextScan, SignedDecimals) {
  ExpectScans<int>(GetNum, 77, {
      {"  42 x", 0, 42, " x"},
      {"+7", 0, 7, ""},
      {"-2147483648", 0, INT_MIN, ""},
      {"2147483647,", 0, INT_MAX, ","},
      {"-", 1, 0, ""},
      {"abc", 1, 0, "abc"},
      {" \r\n", -1, 77, ""},
  });
}

// A number beyond the int range reads as the nearest int, never as a wrapped value that
// might pass a range check; the cursor still passes every digit.
TEST(TextScan, NumbersBeyondTheIntRangeReadAsTheNearestInt) {
  struct Case {
    std::string digits;
    int value;
    bool past;  // PastIntText gives the digits back
  };
  const Case cases[] = {
      {"2147483646", INT_MAX - 1, false},
      {"2147483647", INT_MAX, false},
      {"2147483648", INT_MAX, true},
      {"4294967296", INT_MAX, true},
      {"99999999999", INT_MAX, true},
      {"-2147483647", INT_MIN + 1, false},
      {"-2147483648", INT_MIN, false},
      {"-2147483649", INT_MIN, true},
      {"-4294967296", INT_MIN, true},
      {"000000000000000000002147483647", INT_MAX, false},
      {"000000000000000000002147483648", INT_MAX, true},
      {"-00002147483648", INT_MIN, false},
      {"3000000000", INT_MAX, true},
      {"1999999999", 1999999999, false},
      {std::string(300, '9'), INT_MAX, true},
      {"-" + std::string(300, '9'), INT_MIN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const std::string text = c.digits + ">";
    const std::string quoted = "\"" + c.digits + "\">";
    int value = 0;
    const char* cursor = text.c_str();
    EXPECT_EQ(GetNum(&cursor, &value), 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Rest(cursor), ">");

    value = 0;
    cursor = text.c_str();
    EXPECT_EQ(GetListNum(&cursor, &value, false), 0);
    EXPECT_EQ(value, c.value);

    value = 0;
    cursor = quoted.c_str();
    EXPECT_EQ(GetQuotedNum(&cursor, &value), 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Rest(cursor), ">");

    value = 0;
    CStringScanner s;
    s.SetText(text.c_str());
    EXPECT_EQ(s.GetNum(&value), 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Rest(s.GetCursor()), ">");

    // Named as written, after the blanks, commas or quote that come before it.
    const std::string shown = c.past ? c.digits : "";
    EXPECT_EQ(textscan::PastIntText(text.c_str()), shown);
    EXPECT_EQ(textscan::PastIntText((" ,\t" + quoted).c_str()), shown);
  }
  EXPECT_EQ(textscan::PastIntText("x99999999999"), "");
  EXPECT_EQ(textscan::PastIntText(nullptr), "");
}

TEST(TextScan, QuotedNumbersAndColours) {
  ExpectScans<int>(GetQuotedNum, 77, {
      {" \"-12\" x", 0, -12, " x"},
      {"\"\"", 1, 0, ""},
      {"12", 3, 77, "12"},
      {"\"12x\"", 3, 12, "x\""},
      {"  ", -1, 77, ""},
  });

  ExpectScans<DWORD>(GetQuotedColor, 0xDEAD, {
      {"\"#FF8000\" x", 0, 0x000080FFu, " x"},  // red in the low byte
      {"\"#ff8000\"", 0, 0x000080FFu, ""},
      {"\"#123\"", 0, 0x00230100u, ""},          // digits are not counted
      {"\"#123456789\"", 0, 0x00896745u, ""},     // the top digits fall off
      {"\"FF8000\"", 3, 0xDEADu, "FF8000\""},
      {"#FF8000", 3, 0xDEADu, "#FF8000"},
      {"\"#FF80\x83\x5C\"", 3, 0xDEADu, "\x83\x5C\""},
      {"\"#\"", 1, 0u, ""},
      {"", -1, 0xDEADu, ""},
  });
}

TEST(TextScan, WordsStringsAndLists) {
  const char* cursor = "abc def";
  EXPECT_EQ(GetWord(&cursor), "abc");
  EXPECT_EQ(Rest(cursor), " def");
  EXPECT_EQ(GetWord(&cursor), "");  // on a blank

  cursor = "  \"a b\" c";
  EXPECT_EQ(GetString(&cursor), "a b");
  EXPECT_EQ(Rest(cursor), " c");
  cursor = "  \"unterminated";
  EXPECT_EQ(GetString(&cursor), "unterminated");
  EXPECT_EQ(Rest(cursor), "");
  cursor = "   ";
  EXPECT_EQ(GetString(&cursor), "");
  cursor = " abc def";
  EXPECT_EQ(GetString(&cursor), "abc");
  EXPECT_EQ(Rest(cursor), " def");

  // A lead byte at the very end never swallows the terminating NUL.
  std::string lone = "ab\x83";
  cursor = lone.c_str();
  EXPECT_EQ(GetWord(&cursor), lone);
  EXPECT_EQ(*cursor, '\0');
  std::string quotedLone = "\"ab\x83";
  cursor = quotedLone.c_str();
  EXPECT_EQ(GetString(&cursor), "ab\x83");
  EXPECT_EQ(*cursor, '\0');

  struct ListCase {
    const char* text;
    bool field;
    std::vector<int> values;  // read until a result other than 0
    int last;
  };
  const ListCase lists[] = {
      {",,5", true, {0, 0, 5}, 2},
      {"1,2\t\t3", true, {1, 2, 0, 3}, 2},
      {" 1, 2,,3 ", false, {1, 2, 3}, 1},
      {"1,x", false, {1}, 2},
  };
  for (const ListCase& c : lists) {
    cursor = c.text;
    std::vector<int> got;
    int value = 0, result;
    while ((result = GetListNum(&cursor, &value, c.field)) == 0 && got.size() < 10) got.push_back(value);
    EXPECT_EQ(got, c.values) << c.text;
    EXPECT_EQ(result, c.last) << c.text;
  }
}

TEST(TextScan, ExpandNewlineEscapes) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\\nb\\x", "a\nb\\x"},
      {"\\n\\n", "\n\n"},
      {kSo + "n", kSo + "n"},  // the trail byte of ソ is no backslash
      {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    ExpandNewlineEscapes(text.data());
    EXPECT_EQ(std::string(text.c_str()), c.out) << c.in;
  }
}
