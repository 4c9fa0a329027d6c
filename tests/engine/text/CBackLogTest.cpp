/*
 * Tests CBackLog, which stores shown pages: each test fills a log from CTextSource texts through
 * AddPage, then checks the page count, browsing state, paging return codes and the text of the
 * page under the cursor. As the expected strings show, a stored page runs from the source's cursor
 * up to and including its first "<HR>".
 */
#include "engine/text/CBackLog.h"

#include "TextDrawTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stores page i of "<HR>"-separated pages named p0, p1, ...
void AddPages(CBackLog& log, int count, int first = 0) {
  // first continues the numbering across calls, so pages from a later call keep distinct names.
  for (int i = first; i < first + count; ++i) {
    // The "rest" after the break lets tests confirm a page stops at "<HR>".
    std::string text = "p" + std::to_string(i) + "<HR>rest";
    CTextSource from;
    from.SetText(text.c_str());
    // An ASSERT in this void helper ends only the helper, not the calling test.
    ASSERT_EQ(log.AddPage(from, nullptr), 0);
  }
}

std::string PageText(CBackLog& log) {
  CRingPtr<CBackLogPage> page = log.GetPage();
  // Returns "(none)" when GetPage gives an empty pointer, so tests can compare against it.
  if (!page) return "(none)";
  return page->GetText()->m_lpStart;
}

TEST(CBackLog, KeepsTheNewestPagesUpToTheLimit) {
  CBackLog log;
  AddPages(log, 101);
  // 101 pages against a limit of 100: the oldest, p0, is gone.
  EXPECT_EQ(log.GetPageCount(), 100);
  // SkipPage(99) reaches the oldest page kept and starts browsing; SkipPage(100) is past it,
  // returns 1 and leaves browsing off.
  EXPECT_EQ(log.SkipPage(99), 0);
  EXPECT_TRUE(log.IsBrowsing());
  EXPECT_EQ(PageText(log), "p1<HR>");  // p0 was dropped
  log.SetBrowsing(false);
  EXPECT_EQ(log.SkipPage(100), 1);
  EXPECT_FALSE(log.IsBrowsing());
}

TEST(CBackLog, PagingResults) {
  CBackLog empty;
  EXPECT_EQ(empty.PrevPage(), 1);
  EXPECT_FALSE(empty.IsBrowsing());
  EXPECT_EQ(empty.NextPage(), 1);
  EXPECT_EQ(PageText(empty), "(none)");

  CBackLog one;
  AddPages(one, 1);
  EXPECT_EQ(one.PrevPage(), 1);
  EXPECT_FALSE(one.IsBrowsing());

  CBackLog log;
  AddPages(log, 3);
  // Not browsing, NextPage returns 1; PrevPage from the newest page moves to p1 and returns 0.
  EXPECT_EQ(log.NextPage(), 1);
  EXPECT_EQ(log.PrevPage(), 0);
  EXPECT_EQ(PageText(log), "p1<HR>");
  EXPECT_EQ(log.PrevPage(), 0);
  EXPECT_EQ(PageText(log), "p0<HR>");
  // At p0 PrevPage returns 1 and stays; NextPage returns 0 for a move and 2 on reaching or
  // standing at the newest page.
  EXPECT_EQ(log.PrevPage(), 1);
  EXPECT_EQ(log.NextPage(), 0);
  EXPECT_EQ(PageText(log), "p1<HR>");
  EXPECT_EQ(log.NextPage(), 2);
  EXPECT_EQ(PageText(log), "p2<HR>");
  EXPECT_EQ(log.NextPage(), 2);
  EXPECT_TRUE(log.IsBrowsing());  // the caller ends browsing
  log.Clear();
  EXPECT_FALSE(log.IsBrowsing());
  EXPECT_EQ(log.GetPageCount(), 0);
  EXPECT_EQ(PageText(log), "(none)");
}

// Whether there is an older page answers what PrevPage would do, before it does it.
TEST(CBackLog, HasAnOlderPageExactlyWherePagingBackMoves) {
  struct Case {
    const char* what;
    int pages;
    int back;  // pages already browsed back
    bool older;
  } cases[] = {
      {"empty", 0, 0, false},
      {"only the page on screen", 1, 0, false},
      {"one page before it", 2, 0, true},
      {"browsing one back of two: at the oldest", 2, 1, false},
      {"browsing one back of three", 3, 1, true},
      {"browsing two back of three: at the oldest", 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBackLog log;
    AddPages(log, c.pages);
    if (c.back > 0) ASSERT_EQ(log.SkipPage(c.back), 0);
    // HasOlderPage is checked first because PrevPage moves the cursor.
    EXPECT_EQ(log.HasOlderPage(), c.older);
    EXPECT_EQ(log.PrevPage() == 0, c.older);
  }
}

TEST(CBackLog, StoringRules) {
  CBackLog log;
  // A disabled log still answers 0, which AddPages asserts, but stores nothing.
  log.SetEnable(false);
  AddPages(log, 2);
  EXPECT_EQ(log.GetPageCount(), 0);
  log.SetEnable(true);

  CTextSource noEnd;
  // The lowercase "<hr>" is no page break, so AddPage returns 1.
  noEnd.SetText("no page break here <hr>");
  EXPECT_EQ(log.AddPage(noEnd, nullptr), 1);
  EXPECT_EQ(log.GetPageCount(), 0);

  // with an end: from's cursor to to's cursor
  const char* text = "first<HR>second<HR>";
  CTextSource from, to;
  from.SetText(text);
  // Position 9 is just past "first<HR>" and 19 is the text's end, so the stored page is
  // "second<HR>".
  from.SetPos(9);
  to.SetText(text);
  to.SetPos(19);
  EXPECT_EQ(log.AddPage(from, &to), 0);
  ASSERT_EQ(log.GetPageCount(), 1);
  log.SkipPage(0);
  EXPECT_EQ(PageText(log), "second<HR>");

  // an end before the start, or in another text, stores nothing
  EXPECT_EQ(log.AddPage(to, &from), 1);
  std::string other = "elsewhere";
  CTextSource foreign;
  foreign.SetText(other.c_str());
  EXPECT_EQ(log.AddPage(from, &foreign), 1);
  EXPECT_EQ(log.GetPageCount(), 1);
}

TEST(CBackLog, PageKeepsItsOwnCopyAndStartingFormat) {
  CBackLog log;
  CRingPtr<CTextSource> kept;
  {
    std::string text = "<FONT size=\"2\">big<HR>";
    CTextSource from;
    from.SetText(text.c_str());
    from.m_nSize = 56;
    from.m_vSizeStack = {28};
    from.m_bBold = true;
    from.m_nLine = 7;
    ASSERT_EQ(log.AddPage(from, nullptr), 0);
    log.SkipPage(0);
    kept = log.GetPage()->GetText();
    // Overwriting the source buffer shows the page holds its own copy of the text.
    text.assign(text.size(), 'x');  // the original goes away
  }
  // Clear runs after the pointer was taken; kept's CRingPtr keeps the page alive.
  log.Clear();  // the handed-out copy keeps the page alive
  EXPECT_STREQ(kept->m_lpStart, "<FONT size=\"2\">big<HR>");
  EXPECT_EQ(kept->m_lpCur, kept->m_lpStart);
  EXPECT_EQ(kept->m_nSize, 56);
  EXPECT_EQ(kept->m_vSizeStack, std::vector<int>{28});
  EXPECT_TRUE(kept->m_bBold);
  EXPECT_EQ(kept->m_nLine, 7);
  ReaderTextDraw d;
  d.m_Work = *kept;
  // Reading the copy through ReaderTextDraw still leaves size 56 afterwards.
  EXPECT_EQ(ReadItems(d), "big[HR][END]");
  EXPECT_EQ(d.m_Work.m_nSize, 56);
}

TEST(CBackLog, DroppingThePageUnderTheCursorMovesTheCursor) {
  CBackLog log;
  log.SetMaxPage(3);
  AddPages(log, 3);
  EXPECT_EQ(log.SkipPage(2), 0);
  EXPECT_EQ(PageText(log), "p0<HR>");
  // The fourth page drops p0 while the cursor is on it, and the cursor moves to the next oldest,
  // p1.
  AddPages(log, 1, 3);  // drops p0, which the cursor is on
  EXPECT_EQ(log.GetPageCount(), 3);
  EXPECT_EQ(PageText(log), "p1<HR>");
  // After the limit is set to 0 and one more page is added, NextPage still returns 0, a move.
  log.SetMaxPage(0);
  AddPages(log, 1, 4);
  EXPECT_EQ(log.NextPage(), 0);
}

}  // namespace
