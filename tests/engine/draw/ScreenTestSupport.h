// Shared pieces of the screen tests: an application to run the screen in, and models of the
// colour a picture shows after it has gone through a display format and the presenter.
#pragma once

#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/win32types.h"
#include "tests/engine/foundation/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace screen_test {

// Runs the body inside a main application (window, hooks, CAppManager entry), with the fake
// clock so that the mode change's pause costs nothing.
inline void RunInApp(const std::function<void(frame_test::TestApp&)>& body) {
  testing_hooks::UseFakeClock();
  testing_hooks::ResetDisplay();
  testing_hooks::ResetPresented();
  testing_hooks::SetKeepPresentedFrame(true);
  SetFullScreenFlag(false);
  frame_test::TestApp app;
  app.body = [&](frame_test::TestApp& a) {
    SetForegroundWindow(a.GetHWnd());
    body(a);
    return 0;
  };
  EXPECT_EQ(app.Run(), 0);
  testing_hooks::SetKeepPresentedFrame(false);
  SetFullScreenFlag(false);
  SetScreenMetrics(0, 0);
  testing_hooks::ResetDisplay();
  testing_hooks::UseRealClock();
}

// A channel cut to `bits` and widened back by repeating its top bits, as the presenter shows it.
inline uint32_t Through(uint32_t v, int bits) {
  if (bits >= 8) return v;
  uint32_t t = v >> (8 - bits);
  uint32_t out = t << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) out |= out >> bits;
  return out & 0xFF;
}

// How a display shows a COLORREF drawn on its back plane, as 0x00RRGGBB. An 8-bit display
// keeps the back plane in RGB555 and shows the system palette entry nearest to it.
inline uint32_t Shown(int bpp, bool use555, COLORREF c) {
  const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (bpp == 8) {
    PALETTEENTRY pal[256];
    GetSystemPaletteEntries(nullptr, 0, 256, pal);
    const int tr = (int)(r & 0xF8), tg = (int)(g & 0xF8), tb = (int)(b & 0xF8);
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < 256; ++i) {
      const int d = std::abs(pal[i].peRed - tr) + std::abs(pal[i].peGreen - tg) + std::abs(pal[i].peBlue - tb);
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    return ((uint32_t)pal[best].peRed << 16) | ((uint32_t)pal[best].peGreen << 8) | pal[best].peBlue;
  }
  if (bpp == 16)
    return (Through(r, 5) << 16) | (Through(g, use555 ? 5 : 6) << 8) | Through(b, 5);
  return (r << 16) | (g << 8) | b;
}

inline std::vector<uint32_t> Frame() {
  std::vector<uint32_t> f;
  EXPECT_TRUE(testing_hooks::GetPresentedFrame(&f));
  if (f.size() != (size_t)testing_hooks::kPresentWidth * testing_hooks::kPresentHeight)
    f.assign((size_t)testing_hooks::kPresentWidth * testing_hooks::kPresentHeight, 0xDEADBEEF);
  return f;
}

inline uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
  return frame[(size_t)y * testing_hooks::kPresentWidth + x];
}

}  // namespace screen_test
