#include "engine/text/CTextLayer.h"

#include "platform/sjis.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

using text_test::Canvas;
using text_test::Pixel;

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
      ASSERT_EQ(Pixel(b.plane(), x + 7, y + 5), Pixel(a.plane(), x, y)) << x << "," << y;
      ink |= Pixel(a.plane(), x, y) != 0;
    }
  EXPECT_TRUE(ink);
  // A DC-less present (no back plane) is survived.
  moved.OnDrawDC(nullptr);
}

}  // namespace
