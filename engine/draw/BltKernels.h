// Per-pixel kernels of the plain copy families, for WalkBlt: the opaque copy and the
// colour-keyed copy from surface type S into surface type D.
#pragma once

#include "engine/draw/PixelConvert.h"

#include <cstring>

namespace blt_kernel_detail {

// 1:1 rows between 16- and 32-bit types as one plain loop over pixel values, which the
// compiler runs several pixels per instruction. A keyed pixel is stored back with the value it
// had; byte 3 of a 16-bit alpha destination likewise.
template <int D, int S, bool Keyed>
inline void BlockRow(BYTE* d, const BYTE* s, int n, DWORD key) {
  constexpr int DB = PixelFormat<D>::kBytes;
  constexpr int SB = PixelFormat<S>::kBytes;
  for (int i = 0; i < n; ++i) {
    const PixelValue<S> sv = LoadPixelValue<S>(s + i * SB);
    const PixelValue<D> dv = LoadPixelValue<D>(d + i * DB);
    const PixelValue<D> c = ConvertPixelValue<D, S>(sv, dv);
    if constexpr (Keyed) {
      // A mask rather than a branch: it becomes compares and bitwise selects.
      const PixelValue<D> m = PixelValue<D>(-PixelValue<D>(IsKeyValue<S>(sv, key)));
      StorePixelValue<D>(d + i * DB, PixelValue<D>((dv & m) | (c & PixelValue<D>(~m))));
    } else {
      StorePixelValue<D>(d + i * DB, c);
    }
  }
}

// Keyed 1:1 rows of one 24-bit type: four pixels (three 32-bit words) per step, selected
// byte-wise by masks, then the rest one by one. Never reads past the row's last pixel.
inline void KeyedRow24(BYTE* d, const BYTE* s, int n, DWORD key) {
  key &= 0xFFFFFF;
  auto keep = [key](DWORD px, DWORD bits) { return px == key ? bits : 0u; };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    DWORD w[3], o[3];
    std::memcpy(w, s + 3 * i, 12);
    std::memcpy(o, d + 3 * i, 12);
    const DWORD p0 = w[0] & 0xFFFFFF;
    const DWORD p1 = (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
    const DWORD p2 = (w[1] >> 16) | ((w[2] & 0xFF) << 16);
    const DWORD p3 = w[2] >> 8;
    // Bits set where the destination keeps its old byte.
    const DWORD k0 = keep(p0, 0x00FFFFFF) | keep(p1, 0xFF000000);
    const DWORD k1 = keep(p1, 0x0000FFFF) | keep(p2, 0xFFFF0000);
    const DWORD k2 = keep(p2, 0x000000FF) | keep(p3, 0xFFFFFF00);
    o[0] = (o[0] & k0) | (w[0] & ~k0);
    o[1] = (o[1] & k1) | (w[1] & ~k1);
    o[2] = (o[2] & k2) | (w[2] & ~k2);
    std::memcpy(d + 3 * i, o, 12);
  }
  for (; i < n; ++i)
    if (LoadPixel24(s + 3 * i) != key) std::memcpy(d + 3 * i, s + 3 * i, 3);
}

template <int T>
constexpr bool kBlockable = PixelFormat<T>::kBytes == 2 || PixelFormat<T>::kBytes == 4;

}  // namespace blt_kernel_detail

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
    } else if constexpr (blt_kernel_detail::kBlockable<D> && blt_kernel_detail::kBlockable<S>) {
      blt_kernel_detail::BlockRow<D, S, false>(d, s, n, 0);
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
    if constexpr (blt_kernel_detail::kBlockable<D> && blt_kernel_detail::kBlockable<S>) {
      blt_kernel_detail::BlockRow<D, S, true>(d, s, n, key);
    } else if constexpr (D == S && kDstBytes == 3) {
      blt_kernel_detail::KeyedRow24(d, s, n, key);
    } else {
      for (int i = 0; i < n; ++i) Pixel(d + i * kDstBytes, s + i * kSrcBytes);
    }
  }
};
