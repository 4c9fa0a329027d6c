/*
 * Tests the DirectDraw layer's display modes, surface creation and row layout, copies, the loss
 * and restoration of surfaces, surface device contexts, clippers and palettes. SetUp gives each
 * test a fresh display state and an initialized DirectDraw object. Offscreen makes system-memory
 * surfaces, whose pixels are read directly through the pointer that Pixels returns. Changing the
 * display mode first needs a cooperative level that includes DDSCL_EXCLUSIVE, and the default
 * desktop format restored afterwards is 32 bits per pixel.
 */
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class DirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetDisplay();
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
  }
  void TearDown() override {
    dd->Release();
    testing_hooks::ResetDisplay();
  }
  IDirectDrawSurface* Offscreen(int w, int h) {
    DDSURFACEDESC d{};
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = (DWORD)w;
    d.dwHeight = (DWORD)h;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
  // Locks only to learn the address and pitch, then unlocks at once. Reading through the pointer
  // afterwards relies on the buffer staying in place, which the row-layout test checks.
  static BYTE* Pixels(IDirectDrawSurface* s, LONG* pitch) {
    DDSURFACEDESC d{};
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    s->Unlock(nullptr);
    *pitch = d.lPitch;
    return static_cast<BYTE*>(d.lpSurface);
  }
  IDirectDraw* dd = nullptr;
};

TEST_F(DirectDrawTest, ModesNeedExclusiveAccessAndCanBeMadeToFail) {
  // Setting a mode before taking exclusive access is refused.
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  // With 16-bit modes made to fail, both 16 and 15 bits are refused while 24 bits still works. The
  // screen DC then reports 24 bits, one plane and 96 dpi.
  testing_hooks::SetDisplayModeFails(16, true);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(dd->SetDisplayMode(640, 480, 15), DDERR_UNSUPPORTEDMODE);
  ASSERT_EQ(dd->SetDisplayMode(800, 600, 24), DD_OK);
  EXPECT_EQ(DisplayBitsPerPixel(), 24);
  int w = 0, h = 0;
  DisplaySize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 96);
  ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(DisplayBitsPerPixel(), 32);
}

TEST_F(DirectDrawTest, SurfacesHaveTheDisplayFormatAndAlignedRows) {
  ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 24), DD_OK);
  IDirectDrawSurface* s = Offscreen(5, 2);
  DDSURFACEDESC d{};
  ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 24u);
  EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
  // Five 24-bit pixels take 15 bytes, which is rounded up to a 16-byte row.
  EXPECT_EQ(d.lPitch, 16);
  LONG pitch;
  BYTE* a = Pixels(s, &pitch);
  EXPECT_EQ(Pixels(s, &pitch), a);  // the buffer never moves
  s->Release();
  // Sizes the layer refuses.
  DDSURFACEDESC bad{};
  bad.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  bad.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* none = nullptr;
  // A zero width, a too-wide width and a wrapping width are each refused, and the out pointer
  // stays null.
  for (DWORD w : {0u, 40000u, 0xFFFFFFFFu}) {
    bad.dwWidth = w;
    bad.dwHeight = 4;
    EXPECT_EQ(dd->CreateSurface(&bad, &none, nullptr), DDERR_INVALIDPARAMS) << w;
    EXPECT_EQ(none, nullptr);
  }
}

TEST_F(DirectDrawTest, BltFastAndBltCopyWithinTheSurfaces) {
  IDirectDrawSurface* src = Offscreen(4, 4);
  IDirectDrawSurface* dst = Offscreen(4, 4);
  LONG sp, dp;
  // At the default 32 bits a 4-pixel row is 16 bytes, so index y*4 + x addresses pixel (x, y).
  // Source pixels hold 0x100 plus their index.
  DWORD* s = reinterpret_cast<DWORD*>(Pixels(src, &sp));
  for (int i = 0; i < 16; ++i) s[i] = 0x100 + i;
  DWORD* d = reinterpret_cast<DWORD*>(Pixels(dst, &dp));
  RECT r{1, 1, 3, 3};
  // Placing source (1,1)-(2,2) at (3,3) leaves only source (1,1), index 5, inside the destination.
  // Pixel (2,3), at index 14, is untouched.
  ASSERT_EQ(dst->BltFast(3, 3, src, &r, DDBLTFAST_WAIT), DD_OK);  // partly outside: clipped
  EXPECT_EQ(d[15], 0x100u + 5);
  EXPECT_EQ(d[14], 0u);
  RECT whole{0, 0, 2, 2};
  // Halving takes every second source pixel: (1,0) comes from source (2,0), giving 0x102, and
  // (0,1) comes from source (0,2), index 8.
  ASSERT_EQ(dst->Blt(&whole, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);  // shrinks 4 to 2
  EXPECT_EQ(d[0], 0x100u);
  EXPECT_EQ(d[1], 0x102u);
  EXPECT_EQ(d[4], 0x108u);
  RECT outside{2, 2, 9, 9};
  // A source rectangle that reaches past the source is refused rather than clipped.
  EXPECT_EQ(dst->BltFast(0, 0, src, &outside, 0), DDERR_INVALIDPARAMS);
  src->Release();
  dst->Release();
}

TEST_F(DirectDrawTest, LostSurfacesRefuseAccessUntilRestored) {
  IDirectDrawSurface* s = Offscreen(2, 2);
  // After the surfaces are lost, IsLost, Lock and GetDC are blocked until Restore. After the
  // switch from 32 to 16 bits the surface no longer matches the display, and Release brings the
  // live count back to 0.
  EXPECT_EQ(testing_hooks::LiveSurfaceCount(), 1);
  testing_hooks::LoseAllSurfaces();
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC d{};
  EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  // A surface of another format cannot come back after the mode changed.
  testing_hooks::LoseAllSurfaces();
  ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE), DD_OK);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
  EXPECT_EQ(s->Restore(), DDERR_WRONGMODE);
  s->Release();
  EXPECT_EQ(testing_hooks::LiveSurfaceCount(), 0);
}

TEST_F(DirectDrawTest, SurfaceDcDrawsInTheSurfaceFormat) {
  ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE), DD_OK);
  testing_hooks::SetDisplay16Bit555(true);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
  IDirectDrawSurface* s = Offscreen(2, 1);
  HDC dc = nullptr;
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  HDC again = nullptr;
  // Only one DC per surface may be out at a time.
  EXPECT_EQ(s->GetDC(&again), DDERR_DCALREADYCREATED);
  // One 24-bit pixel, drawn by truncation into RGB555.
  struct {
    BITMAPINFOHEADER h;
    BYTE bits[4];
  } dib = {{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {0x0F, 0x88, 0xFF, 0}};
  EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 1, 1, 0, 0, 0, 1, dib.bits, reinterpret_cast<BITMAPINFO*>(&dib),
                              DIB_RGB_COLORS),
            1);
  ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
  LONG pitch;
  const BYTE* p = Pixels(s, &pitch);
  // The pixel drawn at x = 1 occupies bytes 2 and 3. Red 0xFF>>3 = 31, green 0x88>>3 = 17 and blue
  // 0x0F>>3 = 1 give 0x7E21, and pixel 0 stays zero.
  EXPECT_EQ(p[2] | p[3] << 8, (31 << 10) | (0x88 >> 3) << 5 | (0x0F >> 3));
  EXPECT_EQ(p[0] | p[1] << 8, 0);
  s->Release();
}

TEST_F(DirectDrawTest, ClippersAndPalettes) {
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  // The window handle is only stored and returned, never used as a window.
  HWND hwnd = reinterpret_cast<HWND>(0x42), got = nullptr;
  EXPECT_EQ(clipper->SetHWnd(0, hwnd), DD_OK);
  EXPECT_EQ(clipper->GetHWnd(&got), DD_OK);
  EXPECT_EQ(got, hwnd);
  IDirectDrawSurface* s = Offscreen(2, 2);
  EXPECT_EQ(s->SetClipper(clipper), DD_OK);
  clipper->Release();  // the surface keeps its own reference
  IDirectDrawClipper* held = nullptr;
  // GetClipper hands out a reference of its own, which the test releases.
  ASSERT_EQ(s->GetClipper(&held), DD_OK);
  held->Release();
  s->Release();
  PALETTEENTRY entries[256] = {};
  entries[5] = {1, 2, 3, 0};
  IDirectDrawPalette* pal = nullptr;
  ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &pal, nullptr), DD_OK);
  PALETTEENTRY one{};
  // Entry 5 was set to red 1, green 2 and blue 3.
  ASSERT_EQ(pal->GetEntries(0, 5, 1, &one), DD_OK);
  EXPECT_EQ(one.peBlue, 3);
  // Entries 250 to 259 run past the 256 slots.
  EXPECT_EQ(pal->GetEntries(0, 250, 10, entries), DDERR_INVALIDPARAMS);
  pal->Release();
  PALETTEENTRY sys[256];
  // The screen's system palette has 256 entries, with red 0 at the first and red 255 at the last.
  EXPECT_EQ(GetSystemPaletteEntries(GetDC(nullptr), 0, 256, sys), 256u);
  EXPECT_EQ(sys[255].peRed, 255);
  EXPECT_EQ(sys[0].peRed, 0);
}

}  // namespace
