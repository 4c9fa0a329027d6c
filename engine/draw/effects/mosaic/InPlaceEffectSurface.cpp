/*
 * Clips the caller's rectangle to the surface, then dispatches on the surface type to a per-format
 * loop that works in place on the locked pixels. The mosaic reads each block's top-left pixel and
 * copies it over the block, so the grid starts at the clipped rectangle's corner and edge blocks
 * come out shorter. The negation visits every pixel of the rectangle and inverts its colour bits.
 * Type numbers missing from the dispatch switch are left untouched.
 */
#include "engine/draw/effects/mosaic/InPlaceEffectSurface.h"

#include "engine/draw/ClipRectToPlane.h"
#include "engine/draw/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// What a mosaic copy carries: the whole pixel, except byte 3 of the 16-bit alpha types.
template <int T>
constexpr int kMosaicBytes = PixelFormat<T>::kAlpha == PixelAlpha::A4 ? 3 : PixelFormat<T>::kBytes;

// Blocks at the right and bottom edges are cut to w and h: a 10-pixel-wide area with step 4 gives
// blocks 4, 4 and 2 wide.
template <int T>
void MosaicLoop(const SurfaceInfo* info, int step, const RECT& rc) {
  constexpr int B = PixelFormat<T>::kBytes;
  constexpr int N = kMosaicBytes<T>;
  const ptrdiff_t pitch = info->lPitch;
  for (int y = rc.top; y < rc.bottom; y += step) {
    const int h = std::min(step, rc.bottom - y);
    for (int x = rc.left; x < rc.right; x += step) {
      const int w = std::min(step, rc.right - x);
      BYTE* const corner = info->pSurface + ptrdiff_t(y) * pitch + ptrdiff_t(x) * B;
      // Only N bytes are read and written, and N never exceeds this four-byte buffer.
      BYTE px[4];
      std::memcpy(px, corner, N);
      for (int j = 0; j < h; ++j) {
        BYTE* p = corner + j * pitch;
        for (int i = 0; i < w; ++i) std::memcpy(p + i * B, px, N);
      }
    }
  }
}

template <int T>
void Negate(BYTE* p) {
  using F = PixelFormat<T>;
  // RGB555 flips only the low 15 bits.
  if constexpr (T == eSurface_RGB555) {
    StorePixel16(p, WORD(LoadPixel16(p) ^ 0x7FFF));  // bit 15 carries no colour
  } else if constexpr (F::kWord) {
    StorePixel16(p, WORD(LoadPixel16(p) ^ 0xFFFF));
    if constexpr (F::kAlpha == PixelAlpha::A4) p[2] = 15;
  } else {
    // Byte formats invert bytes 0-2 one at a time; the A8 types then have byte 3 set to 0.
    p[0] = BYTE(~p[0]);
    p[1] = BYTE(~p[1]);
    p[2] = BYTE(~p[2]);
    if constexpr (F::kAlpha == PixelAlpha::A8) p[3] = 0;
  }
}

template <int T>
void FlushLoop(const SurfaceInfo* info, const RECT& rc) {
  constexpr int B = PixelFormat<T>::kBytes;
  for (int y = rc.top; y < rc.bottom; ++y) {
    BYTE* row = info->pSurface + ptrdiff_t(y) * info->lPitch + ptrdiff_t(rc.left) * B;
    for (int i = 0, n = rc.right - rc.left; i < n; ++i) Negate<T>(row + i * B);
  }
}

// Maps a type number known only at run time to the template instance Fn<T>, whose Run receives the
// remaining arguments.
template <template <int> class Fn, class... A>
void ByType(int type, A&&... a) {
  switch (type) {
    case 3: Fn<3>::Run(a...); break;
    case 4: Fn<4>::Run(a...); break;
    case 5: Fn<5>::Run(a...); break;
    case 6: Fn<6>::Run(a...); break;
    case 7: Fn<7>::Run(a...); break;
    case 8: Fn<8>::Run(a...); break;
    case 10: Fn<10>::Run(a...); break;
    case 11: Fn<11>::Run(a...); break;
    case 12: Fn<12>::Run(a...); break;
    case 13: Fn<13>::Run(a...); break;
    default: break;  // palette and unknown types are left as they are
  }
}

template <int T>
struct Mosaic {
  static void Run(const SurfaceInfo* info, int step, const RECT& rc) { MosaicLoop<T>(info, step, rc); }
};
template <int T>
struct Flush {
  static void Run(const SurfaceInfo* info, const RECT& rc) { FlushLoop<T>(info, rc); }
};

// False when the surface has no pixels or the clipped rectangle is empty or inverted, so callers
// then draw nothing.
bool ClipToSurface(const SurfaceInfo* info, const RECT* rc, RECT* out) {
  if (!info->pSurface) return false;
  ClipRectToPlane(&info->rcRect, out, rc);
  return !IsRectEmptyOrInverted(*out);
}

}  // namespace

void MosaicSurface(const SurfaceInfo* pInfo, int type, int step, const RECT* rc) {
  RECT r;
  if (step <= 0 || !ClipToSurface(pInfo, rc, &r)) return;
  // A block larger than the area is the whole area; a step near INT_MAX would overflow the
  // block loop.
  step = std::min(step, std::max(r.right - r.left, r.bottom - r.top));
  // With a 100 x 40 area and step 1000, step becomes 100, and the whole area turns into one block
  // of its corner pixel.
  ByType<Mosaic>(type, pInfo, step, r);
}

void FlushSurface(const SurfaceInfo* pInfo, int type, const RECT* rc) {
  RECT r;
  if (!ClipToSurface(pInfo, rc, &r)) return;
  ByType<Flush>(type, pInfo, r);
}
