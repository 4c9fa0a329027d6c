// How one pixel of a surface type becomes a pixel of another when it is copied without
// blending, and the colour-key test of each source type. Channels keep their top bits when
// narrowed and gain zero low bits when widened; alpha 8 -> 4 is A >> 4 and 4 -> 8 is a << 4.
//
// Pixels are handled as values (the bytes of one pixel read little-endian), so that row loops
// over local arrays of them can run several pixels per instruction.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/PixelFormat.h"

#include <type_traits>

// The value type of one pixel: BYTE, WORD, or DWORD (24-bit pixels in its low three bytes).
template <int T>
using PixelValue = std::conditional_t<PixelFormat<T>::kBytes == 1, BYTE,
                                      std::conditional_t<PixelFormat<T>::kBytes == 2, WORD, DWORD>>;

template <int T>
inline PixelValue<T> LoadPixelValue(const BYTE* p) {
  constexpr int B = PixelFormat<T>::kBytes;
  if constexpr (B == 1) return p[0];
  else if constexpr (B == 2) return LoadPixel16(p);
  else if constexpr (B == 3) return LoadPixel24(p);
  else return LoadPixel32(p);
}

template <int T>
inline void StorePixelValue(BYTE* p, PixelValue<T> v) {
  constexpr int B = PixelFormat<T>::kBytes;
  if constexpr (B == 1) p[0] = v;
  else if constexpr (B == 2) StorePixel16(p, v);
  else if constexpr (B == 3) StorePixel24(p, v);
  else StorePixel32Value(p, v);
}

namespace pixel_convert_detail {

// 8-bit channels of any colour source, as 0x00RRGGBB, widened with zero low bits.
template <int S>
inline DWORD ToRGB(PixelValue<S> v) {
  using F = PixelFormat<S>;
  const DWORD x = v;
  if constexpr (F::kLayout == PixelLayout::Word565) {
    return ((x & 0xF800) << 8) | ((x & 0x07E0) << 5) | ((x & 0x001F) << 3);
  } else if constexpr (F::kLayout == PixelLayout::Word555) {
    return ((x & 0x7C00) << 9) | ((x & 0x03E0) << 6) | ((x & 0x001F) << 3);
  } else {
    return (((x >> (8 * F::kRed)) & 0xFF) << 16) | (((x >> (8 * F::kGreen)) & 0xFF) << 8) |
           ((x >> (8 * F::kBlue)) & 0xFF);
  }
}

// The colour word of a 16-bit destination D from source S.
template <int D, int S>
inline DWORD ToWord(PixelValue<S> v) {
  using FD = PixelFormat<D>;
  using FS = PixelFormat<S>;
  const DWORD w = DWORD(v) & 0xFFFF;
  if constexpr (FD::kLayout == PixelLayout::Word565) {
    if constexpr (FS::kLayout == PixelLayout::Word565) {
      return w;
    } else if constexpr (FS::kLayout == PixelLayout::Word555) {
      return ((w & 0x7FE0) << 1) | (w & 0x1F);
    } else {
      const DWORD c = ToRGB<S>(v);
      return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F);
    }
  } else {
    if constexpr (FS::kLayout == PixelLayout::Word565) {
      return ((w >> 1) & 0x7FE0) | (w & 0x1F);
    } else if constexpr (FS::kLayout == PixelLayout::Word555) {
      // RGB555 words travel with their bit 15, except into the plain 555 type from its
      // alpha partner.
      if constexpr (D == eSurface_RGB555 && S == eSurface_RGB555A4) return w & 0x7FFF;
      else return w;
    } else {
      const DWORD c = ToRGB<S>(v);
      return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x1F);
    }
  }
}

template <int S>
inline DWORD ToAlpha4(PixelValue<S> v) {
  using FS = PixelFormat<S>;
  if constexpr (FS::kAlpha == PixelAlpha::A4) return (DWORD(v) >> 16) & 15;
  else if constexpr (FS::kAlpha == PixelAlpha::A8) return DWORD(v) >> 28;
  else return 15;
}

template <int S>
inline DWORD ToAlpha8(PixelValue<S> v) {
  using FS = PixelFormat<S>;
  if constexpr (FS::kAlpha == PixelAlpha::A4) return (DWORD(v) >> 12) & 0xF0;
  else if constexpr (FS::kAlpha == PixelAlpha::A8) return DWORD(v) >> 24;
  else return 255;
}

}  // namespace pixel_convert_detail

// The pixel of type D that pixel value v of type S becomes. `old` is the destination pixel's
// current value: byte 3 of a 16-bit alpha destination is taken from it unchanged.
template <int D, int S>
inline PixelValue<D> ConvertPixelValue(PixelValue<S> v, PixelValue<D> old) {
  namespace dt = pixel_convert_detail;
  using FD = PixelFormat<D>;
  if constexpr (D == S) {
    if constexpr (FD::kAlpha == PixelAlpha::A4) return (old & 0xFF000000u) | (v & 0x00FFFFFFu);
    else return v;
  } else if constexpr (FD::kLayout == PixelLayout::Index8) {
    static_assert(S == eSurface_RGB555, "the palette type is reached from RGB555 only");
    return Palette555Table[v & 0x7FFF];
  } else if constexpr (FD::kWord) {
    if constexpr (FD::kAlpha == PixelAlpha::A4)
      return (old & 0xFF000000u) | (dt::ToAlpha4<S>(v) << 16) | dt::ToWord<D, S>(v);
    else return PixelValue<D>(dt::ToWord<D, S>(v));
  } else {
    const DWORD c = dt::ToRGB<S>(v);
    const DWORD rgb = (((c >> 16) & 0xFF) << (8 * FD::kRed)) | (((c >> 8) & 0xFF) << (8 * FD::kGreen)) |
                      ((c & 0xFF) << (8 * FD::kBlue));
    if constexpr (FD::kAlpha == PixelAlpha::A8) return rgb | (dt::ToAlpha8<S>(v) << 24);
    else return rgb;
  }
}

// Writes the pixel of type D that the pixel of type S at s becomes. Byte 3 of a 16-bit alpha
// destination keeps its value.
template <int D, int S>
inline void ConvertPixel(BYTE* d, const BYTE* s) {
  if constexpr (PixelFormat<D>::kAlpha == PixelAlpha::A4) {
    const PixelValue<D> v = ConvertPixelValue<D, S>(LoadPixelValue<S>(s), 0);
    StorePixel16(d, WORD(v));
    d[2] = BYTE(v >> 16);
  } else {
    StorePixelValue<D>(d, ConvertPixelValue<D, S>(LoadPixelValue<S>(s), 0));
  }
}

// True when source pixel value v matches the key value of its type: the colour word of
// 16-bit sources, the three colour bytes of 24-bit and alpha 32-bit sources, the whole pixel
// of opaque 32-bit sources.
template <int S>
inline bool IsKeyValue(PixelValue<S> v, DWORD key) {
  using F = PixelFormat<S>;
  if constexpr (F::kKey == KeyWidth::K16) return WORD(v) == WORD(key);
  else if constexpr (F::kKey == KeyWidth::K32) return DWORD(v) == key;
  else return (DWORD(v) & 0xFFFFFF) == (key & 0xFFFFFF);
}

template <int S>
inline bool IsKeyPixel(const BYTE* s, DWORD key) {
  return IsKeyValue<S>(LoadPixelValue<S>(s), key);
}
