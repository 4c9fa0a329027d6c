// A plane screen (plane kind 1) registered for the test's thread, on an emulated display of a
// chosen format, and raw pixel access to the surfaces of its planes.
#pragma once

#include "engine/draw/CPlane.h"
#include "engine/draw/CPlaneScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/foundation/CAppManager.h"
#include "platform/ddraw.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

class PlaneScreenEnv {
 public:
  // bpp 8, 16, 24 or 32; use555: 16 bits as RGB555; bgr: 24/32 bits with red in the low byte.
  explicit PlaneScreenEnv(int bpp, bool use555 = false, bool bgr = false) {
    testing_hooks::ResetDisplay();
    testing_hooks::SetDesktopBitsPerPixel(bpp);
    testing_hooks::SetDisplay16Bit555(use555);
    testing_hooks::SetDisplayBgrOrder(bgr);
    UpdateScreenBpp();
    CAppManager::Add(App());
    m_screen = std::make_unique<CPlaneScreen>();
  }
  ~PlaneScreenEnv() {
    m_screen.reset();
    CAppManager::Remove(App());
    testing_hooks::ResetDisplay();
    UpdateScreenBpp();
  }
  CPlaneScreen& Screen() { return *m_screen; }

  // The application is only registered, never called.
  static CApplication* App() { return reinterpret_cast<CApplication*>(0x40); }

 private:
  std::unique_ptr<CPlaneScreen> m_screen;
};

// Raw pixel value (all bytes of the pixel) of a plane's surface.
inline DWORD RawPixel(CPlane& p, int x, int y) {
  DDSURFACEDESC d{};
  if (!p.GetSurface() || p.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) {
    ADD_FAILURE() << "no surface";
    return 0xDEADBEEF;
  }
  const int b = (int)d.ddpfPixelFormat.dwRGBBitCount / 8;
  DWORD v = 0;
  std::memcpy(&v, static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * b, (size_t)b);
  p.GetSurface()->Unlock(nullptr);
  return v;
}

inline void PutRawPixel(CPlane& p, int x, int y, DWORD v) {
  DDSURFACEDESC d{};
  if (!p.GetSurface() || p.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) {
    ADD_FAILURE() << "no surface";
    return;
  }
  const int b = (int)d.ddpfPixelFormat.dwRGBBitCount / 8;
  std::memcpy(static_cast<BYTE*>(d.lpSurface) + y * d.lPitch + x * b, &v, (size_t)b);
  p.GetSurface()->Unlock(nullptr);
}

// Fills a plane's pixels from a function of the position.
template <class F>
void PaintRaw(CPlane& p, F&& f) {
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutRawPixel(p, x, y, f(x, y));
}
