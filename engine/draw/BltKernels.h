// Per-pixel kernels of the plain copy families, for WalkBlt: the opaque copy and the
// colour-keyed copy from surface type S into surface type D.
#pragma once

#include "engine/draw/PixelConvert.h"

#include <cstring>

template <int D, int S>
struct OpaqueKernel {
  static constexpr int kDstBytes = PixelFormat<D>::kBytes;
  static constexpr int kSrcBytes = PixelFormat<S>::kBytes;
  // Same-type copies that move whole pixels are plain byte copies of the row.
  static constexpr bool kWholeCopy = D == S && PixelFormat<D>::kAlpha != PixelAlpha::A4;

  void Pixel(BYTE* d, const BYTE* s) const { ConvertPixel<D, S>(d, s); }

  void Row(BYTE* d, const BYTE* s, int n) const {
    if constexpr (kWholeCopy) {
      std::memmove(d, s, size_t(n) * kDstBytes);
    } else {
      for (int i = 0; i < n; ++i) ConvertPixel<D, S>(d + i * kDstBytes, s + i * kSrcBytes);
    }
  }
};

template <int D, int S>
struct KeyedKernel {
  static constexpr int kDstBytes = PixelFormat<D>::kBytes;
  static constexpr int kSrcBytes = PixelFormat<S>::kBytes;
  DWORD key;

  void Pixel(BYTE* d, const BYTE* s) const {
    if (!IsKeyPixel<S>(s, key)) ConvertPixel<D, S>(d, s);
  }

  void Row(BYTE* d, const BYTE* s, int n) const {
    if constexpr (D == S && S == eSurface_RGB565) {
      RowSelect16(d, s, n);
    } else if constexpr (D == S && S == eSurface_RGB555) {
      RowSelect16(d, s, n);
    } else if constexpr (D == S && (S == eSurface_XRGB8888 || S == eSurface_XBGR8888)) {
      RowSelect32(d, s, n);
    } else {
      for (int i = 0; i < n; ++i) Pixel(d + i * kDstBytes, s + i * kSrcBytes);
    }
  }

 private:
  // Whole-pixel same-type copies as a select of old and new pixel, so that the compiler can
  // run them several pixels per instruction. A keyed pixel is stored back unchanged.
  void RowSelect16(BYTE* d, const BYTE* s, int n) const {
    const WORD k = WORD(key);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      WORD sv[8], dv[8];
      std::memcpy(sv, s + 2 * i, 16);
      std::memcpy(dv, d + 2 * i, 16);
      for (int j = 0; j < 8; ++j) dv[j] = sv[j] == k ? dv[j] : sv[j];
      std::memcpy(d + 2 * i, dv, 16);
    }
    for (; i < n; ++i) Pixel(d + 2 * i, s + 2 * i);
  }
  void RowSelect32(BYTE* d, const BYTE* s, int n) const {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      DWORD sv[8], dv[8];
      std::memcpy(sv, s + 4 * i, 32);
      std::memcpy(dv, d + 4 * i, 32);
      for (int j = 0; j < 8; ++j) dv[j] = sv[j] == key ? dv[j] : sv[j];
      std::memcpy(d + 4 * i, dv, 32);
    }
    for (; i < n; ++i) Pixel(d + 4 * i, s + 4 * i);
  }
};
