/*
 * Checks how pixel formats are named, converted and detected, and how the DirectDraw setup behaves
 * when the emulated display is told to fail. The conversion tests call ColorToSurfacePixel,
 * SurfacePixelToColor and GetAlphaSurfaceType on fixed tables. FormatSurface feeds chosen
 * pixel-format masks to CDirectDrawSurfaceManager::GetSurfaceType. The log is checked against a
 * "marker" line written just before each call. The setup tests turn testing_hooks failures on,
 * check the result code and log line, and call ResetDisplay afterwards so that later tests see a
 * working display.
 */
#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CDirectDrawSurfaceManager.h"
#include "engine/draw/CWindowClipper.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/testing_display.h"

#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One expected conversion: the surface type, the COLORREF given, and the pixel value it should
// give, or -1 when refused.
struct ColourCase {
  int type;
  COLORREF colour;
  int pixel;
};

TEST(SurfaceTypeTest, ColourToPixelForEveryType) {
  const COLORREF red = 0x0000FF, white = 0xFFFFFF, mixed = RGB(0x12, 0x34, 0x56);
  // Worked RGB565 case: 0x12>>3 = 2 at bit 11, 0x34>>2 = 13 at bit 5, 0x56>>3 = 10, giving 0x11AA.
  // The all-ones COLORREF gives -1 for every type, Palette8 included, and so do the unlisted types
  // 0 and 9.
  const ColourCase cases[] = {
      {eSurface_RGB565, red, 0xF800},        {eSurface_RGB565A4, red, 0xF800},
      {eSurface_RGB555, red, 0x7C00},        {eSurface_RGB555A4, red, 0x7C00},
      {eSurface_RGB888, red, 0xFF0000},      {eSurface_XRGB8888, red, 0xFF0000},
      {eSurface_ARGB8888, red, 0xFF0000},    {eSurface_BGR888, red, 0x0000FF},
      {eSurface_XBGR8888, red, 0x0000FF},    {eSurface_ABGR8888, red, 0x0000FF},
      {eSurface_RGB565, white, 0xFFFF},      {eSurface_RGB555, white, 0x7FFF},
      {eSurface_RGB565, mixed, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3)},
      {eSurface_RGB555, mixed, (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | (0x56 >> 3)},
      {eSurface_RGB888, mixed, 0x123456},    {eSurface_BGR888, mixed, 0x563412},
      {eSurface_Palette8, 0x1234, 0x1234},   // taken as the pixel value itself
      {eSurface_Unknown, red, -1},           {9, red, -1},
      {0, red, -1},                          {eSurface_RGB565, (COLORREF)-1, -1},
      {eSurface_ARGB8888, (COLORREF)-1, -1}, {eSurface_Palette8, (COLORREF)-1, -1},
  };
  for (const ColourCase& c : cases)
    EXPECT_EQ(ColorToSurfacePixel(c.type, c.colour), c.pixel) << "type " << c.type << " colour " << std::hex << c.colour;
}

TEST(SurfaceTypeTest, PixelToColourMovesFieldsToTheTop) {
  // Fields go to the top of each byte and the low bits are left zero, not refilled: 0xFFFF in
  // RGB565 reads back as F8, FC, F8 per channel.
  EXPECT_EQ(SurfacePixelToColor(eSurface_RGB565, 0xFFFF), 0x00F8FCF8u);
  EXPECT_EQ(SurfacePixelToColor(eSurface_RGB555, 0x7FFF), 0x00F8F8F8u);
  EXPECT_EQ(SurfacePixelToColor(eSurface_RGB555, 0x7C00), 0x000000F8u);
  EXPECT_EQ(SurfacePixelToColor(eSurface_RGB888, 0x123456), (COLORREF)RGB(0x12, 0x34, 0x56));
  // The top byte of a 32-bit pixel is dropped, so 0xAB does not reach the colour.
  EXPECT_EQ(SurfacePixelToColor(eSurface_XBGR8888, 0xAB563412), (COLORREF)RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(SurfacePixelToColor(eSurface_Palette8, 7), 0u);
  // Every colour survives a round trip up to its format's precision.
  for (int type : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
    for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x123456u, 0x00F80408u}) {
      // Only pixel to colour to pixel is required to be stable; the colour itself may lose low
      // bits.
      const COLORREF back = SurfacePixelToColor(type, (DWORD)ColorToSurfacePixel(type, c));
      EXPECT_EQ((DWORD)ColorToSurfacePixel(type, back), (DWORD)ColorToSurfacePixel(type, c)) << type;
    }
}

TEST(SurfaceTypeTest, AlphaTypePerScreen) {
  // Each pair is a screen type and the alpha type expected for it; types 0 and 1 have none and map
  // to 0.
  const int pairs[][2] = {{3, 10}, {2, 11}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13}, {1, 0}, {0, 0}};
  for (auto& p : pairs) EXPECT_EQ(GetAlphaSurfaceType(p[0]), p[1]) << p[0];
}

// A surface that describes whatever pixel format the test gives it.
class FormatSurface : public IDirectDrawSurface {
 public:
  // The format handed back by GetSurfaceDesc; only the depth and the three colour masks are set by
  // the test.
  DDPIXELFORMAT pf{};
  // When set, GetSurfaceDesc fails, taking the error path of GetSurfaceType.
  bool fail = false;
  // AddRef and Release return a constant 1, so the object lives on the test's stack and is not
  // freed through them.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetSurfaceDesc(DDSURFACEDESC* d) override {
    if (fail) return DDERR_GENERIC;
    d->ddpfPixelFormat = pf;
    return DD_OK;
  }
  // Only GetSurfaceDesc is used by GetSurfaceType here; the other methods just return fixed codes.
  HRESULT Lock(RECT*, DDSURFACEDESC*, DWORD, HANDLE) override { return DDERR_GENERIC; }
  HRESULT Unlock(void*) override { return DD_OK; }
  HRESULT GetDC(HDC*) override { return DDERR_GENERIC; }
  HRESULT ReleaseDC(HDC) override { return DDERR_GENERIC; }
  HRESULT IsLost() override { return DD_OK; }
  HRESULT Restore() override { return DD_OK; }
  HRESULT SetClipper(IDirectDrawClipper*) override { return DDERR_GENERIC; }
  HRESULT GetClipper(IDirectDrawClipper**) override { return DDERR_GENERIC; }
  HRESULT SetPalette(IDirectDrawPalette*) override { return DD_OK; }
  HRESULT Blt(RECT*, IDirectDrawSurface*, RECT*, DWORD, void*) override { return DDERR_GENERIC; }
  HRESULT BltFast(DWORD, DWORD, IDirectDrawSurface*, RECT*, DWORD) override { return DDERR_GENERIC; }
};

struct MaskCase {
  DWORD bpp, r, g, b;
  int type;
  const char* lastLog;  // null: nothing logged
};

TEST(SurfaceTypeTest, TypeFromPixelFormatMasks) {
  const MaskCase cases[] = {
      {8, 0, 0, 0, 2, nullptr},
      {16, 0xF800, 0x07E0, 0x001F, 3, nullptr},
      {16, 0x7C00, 0x03E0, 0x001F, 4, nullptr},
      {24, 0xFF0000, 0xFF00, 0xFF, 5, nullptr},
      {24, 0xFF, 0xFF00, 0xFF0000, 6, nullptr},
      {32, 0xFF0000, 0xFF00, 0xFF, 7, nullptr},
      {32, 0xFF, 0xFF00, 0xFF0000, 8, nullptr},
      {16, 0xF800, 0x07E0, 0x003F, 1, "BMask=0xf800 BMask=0x7e0 BMask=0x3f"},
      {32, 0xFF00, 0xFF0000, 0xFF, 1, "BMask=0xff00 BMask=0xff0000 BMask=0xff"},
      {15, 0x7C00, 0x03E0, 0x001F, 1, "nBpp=15 BMask=0x7c00 BMask=0x3e0 BMask=0x1f"},
  };
  for (const MaskCase& c : cases) {
    FormatSurface s;
    s.pf.dwRGBBitCount = c.bpp;
    s.pf.dwRBitMask = c.r;
    s.pf.dwGBitMask = c.g;
    s.pf.dwBBitMask = c.b;
    // With "marker" logged first, a call that logs nothing leaves the marker as the last message.
    ErrorLog.Out("marker");
    EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(&s), c.type) << c.bpp;
    EXPECT_EQ(ErrorLog.GetLastMessage(), c.lastLog ? c.lastLog : "marker") << c.bpp;
  }
  // No surface gives -1, while a surface whose description fails gives 1 and logs.
  EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(nullptr), -1);
  FormatSurface broken;
  broken.fail = true;
  EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(&broken), 1);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CDirectDrawSurfaceManager::GetSurfaceTypeでGetSurfaceDescに失敗"));
}

TEST(SurfaceTypeTest, TheEmulatedDisplayGivesEveryType) {
  struct ModeCase {
    int bpp;
    bool bgr, use555;
    int type;
  } modes[] = {{8, false, false, 2},  {16, false, false, 3}, {16, false, true, 4}, {24, false, false, 5},
               {24, true, false, 6},  {32, false, false, 7}, {32, true, false, 8}};
  for (const ModeCase& m : modes) {
    // Each screen is destroyed at the end of its iteration before the next mode is built;
    // GetScreenBpp must follow the mode just set.
    TestScreen screen(m.bpp, m.bgr, m.use555);
    EXPECT_EQ(screen.Type(), m.type) << m.bpp;
    EXPECT_EQ(GetScreenBpp(), m.bpp);
  }
}

TEST(DirectDrawSetupTest, EmulationOnlyFailureFallsBackToTheHardwareLayer) {
  testing_hooks::ResetDisplay();
  {
    CDirectDrawBaseM dd(true);
    EXPECT_NE(dd.Get(), nullptr);
    EXPECT_TRUE(dd.IsEmulationOnly());
  }
  // With the emulation-only layer failing, asking for emulation still gives an object, now on the
  // hardware layer.
  testing_hooks::SetDirectDrawInitializeFails(true, false);
  {
    CDirectDrawBaseM dd(true);
    EXPECT_NE(dd.Get(), nullptr);
    EXPECT_FALSE(dd.IsEmulationOnly());
  }
  // With both layers failing there is no object, and the hardware-layer failure is logged.
  testing_hooks::SetDirectDrawInitializeFails(true, true);
  {
    CDirectDrawBaseM dd(true);
    EXPECT_EQ(dd.Get(), nullptr);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CDirectDrawBaseM::InitializeでHAL初期化に失敗"));
  }
  testing_hooks::ResetDisplay();
  testing_hooks::SetDirectDrawCreateFails(true);
  {
    CDirectDrawBaseM dd(false);
    EXPECT_EQ(dd.Get(), nullptr);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CDirectDrawBaseM::InitializeでCoCreateInstanceに失敗"));
  }
  testing_hooks::ResetDisplay();
}

TEST(DirectDrawSetupTest, ScreenDepthOfZeroIsMeasuredAgainASecondLater) {
  testing_hooks::ResetDisplay();
  testing_hooks::UseFakeClock();
  // Empties the sleep record so that only sleeps from the following calls are counted.
  testing_hooks::TakeSleeps();
  // The first depth measured is 0, so UpdateScreenBpp waits 1000 ms and measures again, getting
  // 32; the fake clock makes the wait free and records it.
  testing_hooks::QueueScreenBitsPerPixel({0});
  UpdateScreenBpp();
  EXPECT_EQ(GetScreenBpp(), 32);
  EXPECT_EQ(testing_hooks::TakeSleeps(), std::vector<DWORD>{1000});
  UpdateScreenBpp();
  EXPECT_TRUE(testing_hooks::TakeSleeps().empty());
  testing_hooks::UseRealClock();
}

TEST(DirectDrawSetupTest, WindowClipperCodes) {
  CWindowClipper clipper;
  // With no current screen, Clip with no plane and no window returns 1.
  SetCurrentScreen(nullptr);
  EXPECT_EQ(clipper.Clip(nullptr, nullptr), 1);
  {
    TestScreen screen(0);
    // The handle is only stored and read back through the clipper.
    HWND hwnd = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(clipper.Clip(&screen.Primary(), hwnd), 0);
    ASSERT_NE(clipper.Get(), nullptr);
    HWND got = nullptr;
    clipper.Get()->GetHWnd(&got);
    EXPECT_EQ(got, hwnd);
    // A null plane makes SetClipper fail with code 4, and the failure is logged.
    EXPECT_EQ(clipper.Clip(nullptr, hwnd), 4);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CWindowClipper::ClipでSetClipperに失敗"));
    testing_hooks::SetCreateClipperFails(true);
    EXPECT_EQ(clipper.Clip(&screen.Primary(), hwnd), 2);
    EXPECT_EQ(clipper.Get(), nullptr);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CWindowClipper::ClipでClipper構築失敗"));
    // Turned off again before the screen goes, so the failure does not carry into later tests.
    testing_hooks::SetCreateClipperFails(false);
  }
  // Release also works after the scope, leaving no clipper behind.
  clipper.Release();
  EXPECT_EQ(clipper.Get(), nullptr);
}

}  // namespace
