/*
 * Checks the plain state of CTextSource. It covers the defaults, how SetPos clamps the reading
 * position into the text, how SetFontSize clamps the size and derives the line height, and that
 * copies hold their own stacks.
 */
#include "engine/text/CTextSource.h"

#include <gtest/gtest.h>

namespace {

TEST(CTextSource, Defaults) {
  CTextSource s;
  EXPECT_EQ(s.m_nWidth, 640);
  EXPECT_EQ(s.m_nLineSpace, 2);
  EXPECT_EQ(s.m_nLineHeight, 30);
  EXPECT_EQ(s.m_nCharSpace, 4);
  EXPECT_EQ(s.m_dwShadowColor, (COLORREF)-1);
  EXPECT_EQ(s.m_nBaseSize, 28);
  EXPECT_EQ(s.m_nSize, 28);
  EXPECT_EQ(s.m_nFace, 0);
  EXPECT_EQ(s.m_dwColor, 0xFFFFFFu);
  EXPECT_EQ(s.m_nLine, 1);
  EXPECT_EQ(s.m_lpCur, nullptr);
  EXPECT_EQ(s.GetPos(), 0);
  s.SetPos(3);  // no text: nothing to move
  EXPECT_EQ(s.m_lpCur, nullptr);
}

TEST(CTextSource, PositionStaysInsideTheText) {
  const char* text = "abcdef";
  CTextSource s;
  s.SetText(text);
  EXPECT_EQ(s.m_lpStart, text);
  s.SetPos(4);
  EXPECT_EQ(s.GetPos(), 4);
  EXPECT_EQ(*s.m_lpCur, 'e');
  // SetPos clamps into 0 through the text's length. Past the end it stops at 6, on the terminator,
  // and below 0 it stops at 0.
  s.SetPos(100);
  EXPECT_EQ(s.GetPos(), 6);
  s.SetPos(-5);
  EXPECT_EQ(s.GetPos(), 0);
}

TEST(CTextSource, FontSizeSetsBaseSizeAndLineHeight) {
  struct Case {
    int n, size, lineHeight;
  } cases[] = {{24, 24, 26}, {0, 1, 3}, {-7, 1, 3}, {100000, CTextSource::kMaxFontSize, CTextSource::kMaxFontSize + 2}};
  for (const Case& c : cases) {
    CTextSource s;
    s.SetFontSize(c.n);
    EXPECT_EQ(s.m_nSize, c.size) << c.n;
    EXPECT_EQ(s.m_nBaseSize, c.size) << c.n;
    EXPECT_EQ(s.m_nLineHeight, c.lineHeight) << c.n;
  }
  CTextSource gap;
  gap.m_nLineSpace = 10;
  gap.SetFontSize(20);
  // The line space set beforehand is used: 20 + 10 = 30.
  EXPECT_EQ(gap.m_nLineHeight, 30);
}

TEST(CTextSource, CopiesCarryTheStacksByValue) {
  CTextSource a;
  a.m_vSizeStack = {28, 42};
  a.m_bItalic = true;
  CTextSource b;
  // After assignment, a change to a's stack leaves b's unchanged, so the vector is held by value.
  b = a;
  a.m_vSizeStack.push_back(1);
  EXPECT_EQ(b.m_vSizeStack, (std::vector<int>{28, 42}));
  EXPECT_TRUE(b.m_bItalic);
}

}  // namespace
