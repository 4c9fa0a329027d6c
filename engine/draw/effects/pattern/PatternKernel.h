// The walker's kernel for the pattern blend: it recovers the source coordinates of each pixel
// from its address, once per row for 1:1 rows.
#pragma once

#include "engine/draw/PixelFormat.h"
#include "engine/draw/SurfaceInfo.h"

#include <cstddef>

template <int D, int S, class F>
struct PatternKernel {
  static constexpr int kDstBytes = PixelFormat<D>::kBytes;
  static constexpr int kSrcBytes = PixelFormat<S>::kBytes;
  const F& f;
  const SurfaceInfo& src;

  void Locate(const BYTE* s, int* column, int* row) const {
    const ptrdiff_t at = s - src.pSurface;
    *row = int(at / src.lPitch);
    *column = int((at % src.lPitch) / kSrcBytes);
  }
  void Pixel(BYTE* d, const BYTE* s) const {
    int column, row;
    Locate(s, &column, &row);
    f.template Apply<D, S>(d, s, column, row);
  }
  void Row(BYTE* d, const BYTE* s, int n) const {
    int column, row;
    Locate(s, &column, &row);
    for (int i = 0; i < n; ++i) f.template Apply<D, S>(d + i * kDstBytes, s + i * kSrcBytes, column + i, row);
  }
};
