/*
 * Adds or subtracts one constant colour, in place, across a rectangle of a single plane.
 * ColorAddSubLoop turns the 0x00BBGGRR colour into the plane type's pixel value, plus a doubled
 * value for 16-bit types. It then hands a ColorKernel to WalkPlaneRect, which calls Row for each
 * row of the cut rectangle.
 */
#include "engine/draw/effects/addsub/ColorAddSubLoop.h"

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/addsub/PlaneRectWalker.h"
#include "engine/draw/effects/addsub/SaturatingArithmetic.h"

#include <cstring>

namespace {

template <int T, bool Sub>
struct ColorKernel {
  static constexpr int kBytes = PixelFormat<T>::kBytes;
  DWORD one;  // the colour as one pixel value
  DWORD two;  // 16-bit types: the value in both halves

  void Pixel(BYTE* p) const {
    PixelValue<T> v = LoadPixelValue<T>(p);
    if constexpr (T == eSurface_RGB565) {
      if constexpr (Sub) SubSat565(v, WORD(one)); else AddSat565(v, WORD(one));
    } else if constexpr (T == eSurface_RGB555) {
      v &= 0x7FFF;  // bit 15 is no colour and must not carry into a neighbour
      if constexpr (Sub) SubSat555(v, WORD(one)); else AddSat555(v, WORD(one));
    } else if constexpr (kBytes == 3) {
      if constexpr (Sub) SubSat24(v, one); else AddSat24(v, one);
    } else {
      // For the 32-bit types byte 3 is also added or subtracted, modulo 256, so the colour's top
      // byte reaches it.
      if constexpr (Sub) SubSat32(v, one); else AddSat32(v, one);
    }
    if constexpr (kBytes == 3) Store24(p, v);
    else StorePixelValue<T>(p, v);
  }

  void Row(BYTE* p, int n) const {
    int i = 0;
    if constexpr (kBytes == 2) {
      // A lone pixel at an odd start, then pixel pairs, then a lone last pixel.
      if ((reinterpret_cast<uintptr_t>(p) & 2) && n > 0) {
        Pixel(p);
        i = 1;
      }
      // Each pass reads and writes one 32-bit word holding two pixels. The test i + 2 <= n keeps
      // the pass inside the row, and afterwards at most one pixel is left for the last loop.
      for (; i + 2 <= n; i += 2) {
        DWORD w;
        std::memcpy(&w, p + 2 * i, 4);
        if constexpr (T == eSurface_RGB565) {
          if constexpr (Sub) SubSat565x2(w, two); else AddSat565x2(w, two);
        } else {
          w &= 0x7FFF7FFF;
          if constexpr (Sub) SubSat555x2(w, two); else AddSat555x2(w, two);
        }
        std::memcpy(p + 2 * i, &w, 4);
      }
    }
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) Pixel(p + (i + k) * kBytes);
    for (; i < n; ++i) Pixel(p + i * kBytes);
  }
};

template <int T>
void Run(const SurfaceInfo* pInfo, DWORD one, DWORD two, bool sub, const RECT* rc) {
  if (sub) WalkPlaneRect(*pInfo, rc, ColorKernel<T, true>{one, two});
  else WalkPlaneRect(*pInfo, rc, ColorKernel<T, false>{one, two});
}

}  // namespace

int ColorAddSubLoop(const SurfaceInfo* pInfo, int type, DWORD colour, bool sub, const RECT* rc) {
  const BYTE r = BYTE(colour), g = BYTE(colour >> 8), b = BYTE(colour >> 16);
  switch (type) {
    case eSurface_RGB565: {
      DWORD two = 0;
      // Each setter rewrites one field of the low half and copies that half into the high half, so
      // after three calls both pixels hold the colour.
      SetRed565x2(two, r);
      SetGreen565x2(two, g);
      SetBlue565x2(two, b);
      // Example: r 0xFF, g 0x80, b 0x10 give red 0xF800, green 0x0400 and blue 0x0002, so one is
      // 0xFC02.
      WORD one = WORD(((r & 0xF8u) << 8) | 0);
      SetGreen565(one, g);
      one = WORD((one & 0xFFE0) | (b >> 3));
      Run<eSurface_RGB565>(pInfo, one, two, sub, rc);
      break;
    }
    case eSurface_RGB555: {
      DWORD two = 0;
      SetRed555x2(two, r);
      SetGreen555x2(two, g);
      SetBlue555x2(two, b);
      WORD one = 0;
      SetRed555(one, r);
      SetGreen555(one, g);
      one = WORD((one & 0x7FE0) | (b >> 3));
      Run<eSurface_RGB555>(pInfo, one, two, sub, rc);
      break;
    }
    case eSurface_RGB888: Run<eSurface_RGB888>(pInfo, DWORD(b) | (g << 8) | (r << 16), 0, sub, rc); break;
    // The BGR twin's bytes already follow the colour's order, so the colour goes unchanged to the
    // same byte-wise kernel.
    case eSurface_BGR888: Run<eSurface_RGB888>(pInfo, colour & 0xFFFFFF, 0, sub, rc); break;
    case eSurface_XRGB8888:
      Run<eSurface_XRGB8888>(pInfo, DWORD(b) | (g << 8) | (r << 16) | (colour & 0xFF000000u), 0, sub, rc);
      break;
    case eSurface_XBGR8888: Run<eSurface_XRGB8888>(pInfo, colour, 0, sub, rc); break;
    default: break;
  }
  return 0;
}
