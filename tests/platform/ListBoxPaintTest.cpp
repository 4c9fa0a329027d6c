// A list box window (the debug window) shows its lines as text.
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Dark pixels in a band of rows: the ink of black text on white.
int Ink(const std::vector<uint32_t>& px, int width, int top, int bottom, bool onDark = false) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t v = px[(size_t)y * width + x];
      const int lum = (int)((v >> 16) & 0xFF) + (int)((v >> 8) & 0xFF) + (int)(v & 0xFF);
      n += onDark ? lum > 600 : lum < 300;
    }
  return n;
}

TEST(ListBoxPaintTest, LinesShowAsTextAndTheSelectionAsLightTextOnDark) {
  HWND h = CreateWindowExA(0, "LISTBOX", "list", WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  SendMessageA(h, LB_ADDSTRING, 0, (LPARAM) "frame 30 fps");
  SendMessageA(h, LB_ADDSTRING, 0, (LPARAM) "");
  SendMessageA(h, LB_ADDSTRING, 0, (LPARAM)SJ("でばっぐ表示"));
  SendMessageA(h, LB_SETCURSEL, 2, 0);
  testing_hooks::PumpVideo();
  int w = 0, hh = 0;
  std::vector<uint32_t> px;
  if (!testing_hooks::ReadShownWindow(h, &w, &hh, &px)) {
    DestroyWindow(h);
    GTEST_SKIP() << "no SDL window";
  }
  ASSERT_GE(hh, 48);
  // Line 0 has text, line 1 is empty, line 2 is selected: light glyphs on dark blue.
  EXPECT_GT(Ink(px, w, 0, 16), 30);
  EXPECT_EQ(Ink(px, w, 16, 32), 0);
  EXPECT_EQ(px[(size_t)(32 + 1) * w + w - 2], 0x000080u);
  EXPECT_GT(Ink(px, w, 32, 48, true), 30);
  // Beyond the lines the field stays white.
  EXPECT_EQ(px[(size_t)(hh - 2) * w + w / 2], 0xFFFFFFu);

  // Different texts, different pictures.
  const std::vector<uint32_t> before = px;
  SendMessageA(h, LB_DELETESTRING, 0, 0);
  SendMessageA(h, LB_INSERTSTRING, 0, (LPARAM) "WWWW WWWW");
  testing_hooks::PumpVideo();
  ASSERT_TRUE(testing_hooks::ReadShownWindow(h, &w, &hh, &px));
  EXPECT_NE(std::vector<uint32_t>(px.begin(), px.begin() + 16 * w),
            std::vector<uint32_t>(before.begin(), before.begin() + 16 * w));
  DestroyWindow(h);
  testing_hooks::PumpVideo();
}

}  // namespace
