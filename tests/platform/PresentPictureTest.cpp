// The picture the presenter puts in the SDL window: every 16-bit value widened by repeating
// its channels' top bits, full screen scaled by nearest pixel with black around, and the
// window drawn again (menus, dialogs) from the primary as it is now.
#include "platform/colorfield.h"
#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/sdl_video.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/ui_overlay.h"
#include "platform/winuser.h"
#include "tests/platform/TestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class PresentPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetDisplay();
    hWnd = CreateTestWindow("PresentPictureTest", "picture", WS_POPUP);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
  }
  void TearDown() override {
    testing_hooks::SetReadBackShown(false);
    if (hWnd) ReleasePresenter(hWnd);
    if (primary) primary->Release();
    CloseScreenWindow(hWnd, dd);
  }
  // A 16-bit primary (565, or 555) whose pixel (x, y) is value(x, y).
  template <class Value>
  void MakePrimary(bool fullScreen, bool use555, Value value) {
    testing_hooks::SetDisplay16Bit555(use555);
    testing_hooks::SetDesktopBitsPerPixel(16);
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, fullScreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL), DD_OK);
    if (fullScreen) ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ApplyScreenMode(hWnd, fullScreen, 640, 480);
    ASSERT_EQ(CreatePrimarySurface(dd, &primary), DD_OK);
    Fill(value);
  }
  template <class Value>
  void Fill(Value value) {
    DDSURFACEDESC d{};
    ASSERT_EQ(primary->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint16_t v = value(x, y);
        std::memcpy(static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * 2, &v, 2);
      }
    masks[0] = d.ddpfPixelFormat.dwRBitMask;
    masks[1] = d.ddpfPixelFormat.dwGBitMask;
    masks[2] = d.ddpfPixelFormat.dwBBitMask;
    primary->Unlock(nullptr);
  }
  uint32_t Model(uint16_t v) const {
    return (TakeChannel(v, ColorFieldOf(masks[0])) << 16) | (TakeChannel(v, ColorFieldOf(masks[1])) << 8) |
           TakeChannel(v, ColorFieldOf(masks[2]));
  }
  // The SDL window's pixel, 0x00RRGGBB.
  uint32_t WindowPixel(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(GetSdlWindow(hWnd));
    if (!s || x >= s->w || y >= s->h) return 0xDEADBEEF;
    uint32_t v;
    std::memcpy(&v, static_cast<BYTE*>(s->pixels) + y * s->pitch + x * 4, 4);
    return v & 0xFFFFFF;
  }

  HWND hWnd = nullptr;
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* primary = nullptr;
  DWORD masks[3] = {};
};

TEST_F(PresentPictureTest, EverySixteenBitValueShowsWithItsChannelsWidened) {
  for (bool use555 : {false, true}) {
    SCOPED_TRACE(use555);
    if (primary) primary->Release();
    primary = nullptr;
    // 640 x 480 covers every 16-bit value more than four times over.
    auto value = [](int x, int y) { return uint16_t((y * 640 + x) * 7); };
    MakePrimary(false, use555, value);
    testing_hooks::SetReadBackShown(true);
    PresentPrimarySurface(hWnd, primary, false, 0);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(testing_hooks::GetShownPicture(&shown));
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (shown[(size_t)y * 640 + x] != Model(value(x, y)) && ++wrong < 5)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << shown[(size_t)y * 640 + x] << " for " << value(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PresentPictureTest, FullScreenScalesByNearestPixelAndDrawsAgainFromThePrimary) {
  auto stripes = [](int x, int y) { return uint16_t(((x / 10) * 997 + (y / 10) * 131) & 0xFFFF); };
  MakePrimary(true, false, stripes);
  PresentPrimarySurface(hWnd, primary, true, 0);
  testing_hooks::PumpVideo();
  SDL_Surface* s = SDL_GetWindowSurface(GetSdlWindow(hWnd));
  ASSERT_NE(s, nullptr);
  // The picture fits the window keeping its shape, centred.
  const double scale = std::min(s->w / 640.0, s->h / 480.0);
  const int pw = (int)(640 * scale + 0.5), ph = (int)(480 * scale + 0.5);
  const int ox = (s->w - pw) / 2, oy = (s->h - ph) / 2;
  for (int lx : {5, 320, 634})
    for (int ly : {5, 240, 474}) {
      const int wx = ox + (int)((lx + 0.5) * pw / 640), wy = oy + (int)((ly + 0.5) * ph / 480);
      EXPECT_EQ(WindowPixel(wx, wy), Model(stripes(lx, ly))) << lx << "," << ly;
    }
  if (ox > 0) EXPECT_EQ(WindowPixel(0, s->h / 2), 0u);
  if (oy > 0) EXPECT_EQ(WindowPixel(s->w / 2, 0), 0u);

  // Drawing the window again (a menu or a dialog over the screen) shows the primary as it is.
  Fill([](int, int) { return uint16_t(0xF800); });
  ASSERT_TRUE(RepresentWindow(hWnd));
  EXPECT_EQ(WindowPixel(ox + pw / 2, oy + ph / 2), 0xFF0000u);
}

// Each return to window mode shows the window where the program puts it then, however often
// it goes full screen: the window manager would bring back the place from before full
// screen, which the time before was the screen's corner that full screen had put it in.
TEST_F(PresentPictureTest, EachReturnToWindowModeShowsTheWindowWhereTheProgramPutsIt) {
  MakePrimary(false, false, [](int, int) { return uint16_t(0); });
  SetWindowPos(hWnd, nullptr, 100, 50, 640, 480, SWP_NOZORDER);
  PresentPrimarySurface(hWnd, primary, false, 0);
  testing_hooks::PumpVideo();
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ApplyScreenMode(hWnd, true, 640, 480);
    testing_hooks::PumpVideo();
    PresentPrimarySurface(hWnd, primary, true, 0);
    testing_hooks::PumpVideo();
    // Back as the game comes back: the window centred on the desktop before the next present.
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    ApplyScreenMode(hWnd, false, 0, 0);
    SetWindowPos(hWnd, nullptr, 320, 272, 640, 480 + kMenuBarHeight, SWP_NOZORDER);
    testing_hooks::PumpVideo();
    PresentPrimarySurface(hWnd, primary, false, 0);
    testing_hooks::PumpVideo();
    ASSERT_FALSE(testing_hooks::GetPresentInfo().fullScreen);
    int x = -1, y = -1, w = 0, h = 0;
    ASSERT_TRUE(testing_hooks::GetShownWindowPosition(hWnd, &x, &y));
    ASSERT_TRUE(testing_hooks::GetShownWindow(hWnd, &w, &h, nullptr));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 272);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480 + kMenuBarHeight);
  }
}

}  // namespace
