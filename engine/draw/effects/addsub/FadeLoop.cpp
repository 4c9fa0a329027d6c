/*
 * Scales the colour channels of a rectangle of one plane in place by a level. FadeLoop folds each
 * 24-bit and 32-bit twin onto one kernel and hands a FadeKernel to WalkPlaneRect, which calls Row
 * for each row of the cut rectangle. The 24-bit and 32-bit rows go byte by byte through one
 * MulTable row, after the Rows32 routine when there is one. The 16-bit types go pixel by pixel.
 */
#include "engine/draw/effects/addsub/FadeLoop.h"

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/addsub/PlaneRectWalker.h"
#include "engine/draw/effects/addsub/SaturatingArithmetic.h"
#include "engine/draw/effects/blend/Rows32.h"

namespace {

template <int T>
struct FadeKernel {
  using F = PixelFormat<T>;
  static constexpr int kBytes = F::kBytes;
  unsigned level;

  void Pixel(BYTE* p) const {
    PixelValue<T> v = LoadPixelValue<T>(p);
    if constexpr (T == eSurface_RGB565) {
      Fade565(v, level);
    } else if constexpr (T == eSurface_RGB555) {
      Fade555(v, level);
    } else if constexpr (T == eSurface_RGB565A4 || T == eSurface_RGB555A4) {
      WORD w = WORD(v);
      if constexpr (T == eSurface_RGB565A4) Scale565(w, level); else Scale555(w, level);
      v = (v & 0xFFFF0000u) | w;
    } else if constexpr (F::kBytes == 3) {
      ScaleRGB24(v, level);
    } else if constexpr (F::kAlpha == PixelAlpha::A8) {
      ScaleARGB32(v, level);
    } else {
      ScaleXRGB32(v, level);
    }
    if constexpr (F::kBytes == 3) Store24(p, v);
    else StorePixelValue<T>(p, v);
  }

  void Row(BYTE* p, int n) const {
    if constexpr (F::kLayout == PixelLayout::Bytes24 || F::kLayout == PixelLayout::Bytes32) {
      // Byte by byte through one table row; the 32-bit types then set byte 3.
      const BYTE* m = MulTable[level];
      int i = 0;
      if constexpr (F::kLayout == PixelLayout::Bytes32) {
        // Without the routine, i stays 0 and the whole row goes through the byte loop.
        if (const Rows32* rows = GetRows32()) {
          // The routine returns how many pixels it did and is given the byte 3 value that the byte
          // loop below writes. p moves past those pixels so the loop finishes the rest.
          i = rows->fade(p, n, int(level), F::kAlpha == PixelAlpha::A8 ? 255 : 0);
          p += i * kBytes;
        }
      }
      for (; i < n; ++i, p += kBytes) {
        // Look all three up before storing: a store may alias the table for the compiler.
        const BYTE b0 = m[p[0]], b1 = m[p[1]], b2 = m[p[2]];
        p[0] = b0;
        p[1] = b1;
        p[2] = b2;
        if constexpr (kBytes == 4) p[3] = F::kAlpha == PixelAlpha::A8 ? 0xFF : 0;
      }
      return;
    }
    int i = 0;
    // The 16-bit types go eight pixels at a time, then one at a time; the grouping does not change
    // any result.
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) Pixel(p + (i + k) * kBytes);
    for (; i < n; ++i) Pixel(p + i * kBytes);
  }
};

template <int T>
void Fade(const SurfaceInfo* pInfo, unsigned level, const RECT* rc) {
  WalkPlaneRect(*pInfo, rc, FadeKernel<T>{level});
}

}  // namespace

int FadeLoop(const SurfaceInfo* pInfo, int type, int level, const RECT* rc) {
  // Example: a level of 300 keeps 44, and -1 keeps 255.
  const unsigned l = unsigned(level) & 0xFF;
  switch (type) {
    case eSurface_RGB565: Fade<eSurface_RGB565>(pInfo, l, rc); break;
    case eSurface_RGB555: Fade<eSurface_RGB555>(pInfo, l, rc); break;
    // The 24- and 32-bit twins treat their three colour bytes alike.
    case eSurface_RGB888:
    case eSurface_BGR888: Fade<eSurface_RGB888>(pInfo, l, rc); break;
    case eSurface_XRGB8888:
    case eSurface_XBGR8888: Fade<eSurface_XRGB8888>(pInfo, l, rc); break;
    case eSurface_RGB565A4: Fade<eSurface_RGB565A4>(pInfo, l, rc); break;
    case eSurface_RGB555A4: Fade<eSurface_RGB555A4>(pInfo, l, rc); break;
    case eSurface_ARGB8888:
    case eSurface_ABGR8888: Fade<eSurface_ARGB8888>(pInfo, l, rc); break;
    default: break;
  }
  return 0;
}
