// The one walk every two-plane blitter runs over a clipped blit: row by row through the
// clipped destination, the source in step (1:1) or chosen by the ClipRecord's two DDAs
// (stretched). A kernel supplies the per-pixel work:
//
//   struct Kernel {
//     static constexpr int kDstBytes, kSrcBytes;          // bytes per pixel
//     void Pixel(BYTE* d, const BYTE* s) const;            // one destination pixel
//     void Row(BYTE* d, const BYTE* s, int n) const;       // n pixels of a 1:1 row
//   };
//
// Kernels are templates over the pixel formats, so the loops hold no per-pixel switch or
// virtual call.
#pragma once

#include "engine/draw/ClipBlt.h"
#include "engine/draw/SurfaceInfo.h"

#include <cstddef>

template <class K>
inline void WalkBlt(const ClipRecord& r, const SurfaceInfo& dst, const SurfaceInfo& src, const K& k) {
  constexpr ptrdiff_t DB = K::kDstBytes;
  constexpr ptrdiff_t SB = K::kSrcBytes;
  const ptrdiff_t dPitch = dst.lPitch;
  const ptrdiff_t sPitch = src.lPitch;
  const int w = r.rcDst.right - r.rcDst.left;
  const int h = r.rcDst.bottom - r.rcDst.top;
  if (w <= 0 || h <= 0) return;
  BYTE* const dBase = dst.pSurface + ptrdiff_t(r.rcDst.top) * dPitch + ptrdiff_t(r.rcDst.left) * DB;
  const BYTE* const sBase = src.pSurface + ptrdiff_t(r.rcSrc.top) * sPitch + ptrdiff_t(r.rcSrc.left) * SB;

  if (r.bUnscaled) {
    for (int y = 0; y < h; ++y) k.Row(dBase + y * dPitch, sBase + y * sPitch, w);
    return;
  }

  // Offsets, not pointers, so that stepping past the last row or pixel never forms an
  // out-of-range pointer.
  const ptrdiff_t stepY = ptrdiff_t(r.nStepY) * sPitch;
  const int remY = r.nRemY, denY = r.nDenY;

  // Every row walks the same columns: run the column DDA once into a table when the row
  // fits, else per row.
  constexpr int kColumnTable = 2048;
  ptrdiff_t cols[kColumnTable];
  const bool table = w <= kColumnTable;
  const ptrdiff_t stepX = ptrdiff_t(r.nStepX) * SB;
  const int remX = r.nRemX, denX = r.nDenX;
  auto walkColumns = [&](auto&& visit) {
    ptrdiff_t col = 0;
    int errX = r.nErrX;
    for (int x = 0; x < w; ++x) {
      errX += remX;
      const bool carryX = errX >= 0;
      if (carryX) col += SB;
      visit(x, col);
      col += stepX;
      if (carryX) errX -= denX;
    }
  };
  if (table) walkColumns([&](int x, ptrdiff_t col) { cols[x] = col; });

  ptrdiff_t line = 0;
  int errY = r.nErrY;
  for (int y = 0; y < h; ++y) {
    errY += remY;
    const bool carryY = errY >= 0;
    if (carryY) line += sPitch;
    const BYTE* const sLine = sBase + line;
    BYTE* const d = dBase + y * dPitch;
    if (table) {
      for (int x = 0; x < w; ++x) k.Pixel(d + x * DB, sLine + cols[x]);
    } else {
      walkColumns([&](int x, ptrdiff_t col) { k.Pixel(d + x * DB, sLine + col); });
    }
    line += stepY;
    if (carryY) errY -= denY;
  }
}
