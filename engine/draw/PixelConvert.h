// How one pixel of a surface type becomes a pixel of another when it is copied without
// blending, and the colour-key test of each source type. Channels keep their top bits when
// narrowed and gain zero low bits when widened; alpha 8 -> 4 is A >> 4 and 4 -> 8 is a << 4.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/PixelFormat.h"

namespace pixel_convert_detail {

// 8-bit colour channels of a 24- or 32-bit source, as 0x00RRGGBB.
template <int S>
inline DWORD ReadRGB8(const BYTE* s) {
  using F = PixelFormat<S>;
  if constexpr (F::kLayout == PixelLayout::Bytes32) {
    const DWORD v = LoadPixel32(s);
    return (((v >> (8 * F::kRed)) & 0xFF) << 16) | (((v >> (8 * F::kGreen)) & 0xFF) << 8) |
           ((v >> (8 * F::kBlue)) & 0xFF);
  } else {
    return (DWORD(s[F::kRed]) << 16) | (DWORD(s[F::kGreen]) << 8) | DWORD(s[F::kBlue]);
  }
}

// 8-bit channels of any colour source, as 0x00RRGGBB, widened with zero low bits.
template <int S>
inline DWORD ReadRGB(const BYTE* s) {
  using F = PixelFormat<S>;
  if constexpr (F::kLayout == PixelLayout::Word565) {
    const DWORD w = LoadPixel16(s);
    return ((w & 0xF800) << 8) | ((w & 0x07E0) << 5) | ((w & 0x001F) << 3);
  } else if constexpr (F::kLayout == PixelLayout::Word555) {
    const DWORD w = LoadPixel16(s);
    return ((w & 0x7C00) << 9) | ((w & 0x03E0) << 6) | ((w & 0x001F) << 3);
  } else {
    return ReadRGB8<S>(s);
  }
}

// The colour word of a 16-bit destination D from source S.
template <int D, int S>
inline WORD ToWord(const BYTE* s) {
  using FD = PixelFormat<D>;
  using FS = PixelFormat<S>;
  if constexpr (FD::kLayout == PixelLayout::Word565) {
    if constexpr (FS::kLayout == PixelLayout::Word565) {
      return LoadPixel16(s);
    } else if constexpr (FS::kLayout == PixelLayout::Word555) {
      const WORD w = LoadPixel16(s);
      return WORD(((w & 0x7FE0) << 1) | (w & 0x1F));
    } else {
      const DWORD c = ReadRGB8<S>(s);
      return WORD(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
    }
  } else {
    if constexpr (FS::kLayout == PixelLayout::Word565) {
      const WORD w = LoadPixel16(s);
      return WORD(((w >> 1) & 0x7FE0) | (w & 0x1F));
    } else if constexpr (FS::kLayout == PixelLayout::Word555) {
      // RGB555 words travel with their bit 15, except into the plain 555 type from its
      // alpha partner.
      const WORD w = LoadPixel16(s);
      if constexpr (D == eSurface_RGB555 && S == eSurface_RGB555A4) return WORD(w & 0x7FFF);
      else return w;
    } else {
      const DWORD c = ReadRGB8<S>(s);
      return WORD(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x1F));
    }
  }
}

template <int D, int S>
inline BYTE ToAlpha4(const BYTE* s) {
  using FS = PixelFormat<S>;
  if constexpr (FS::kAlpha == PixelAlpha::A4) return BYTE(s[2] & 15);
  else if constexpr (FS::kAlpha == PixelAlpha::A8) return BYTE(s[3] >> 4);
  else return 15;
}

template <int D, int S>
inline BYTE ToAlpha8(const BYTE* s) {
  using FS = PixelFormat<S>;
  if constexpr (FS::kAlpha == PixelAlpha::A4) return BYTE(s[2] << 4);
  else if constexpr (FS::kAlpha == PixelAlpha::A8) return s[3];
  else return 255;
}

}  // namespace pixel_convert_detail

// Writes the pixel of type D that the pixel of type S at s becomes. Byte 3 of a 16-bit alpha
// destination is never touched.
template <int D, int S>
inline void ConvertPixel(BYTE* d, const BYTE* s) {
  namespace dt = pixel_convert_detail;
  using FD = PixelFormat<D>;
  if constexpr (D == S) {
    if constexpr (FD::kAlpha == PixelAlpha::A4) {
      // Colour word and alpha byte; byte 3 stays.
      StorePixel16(d, LoadPixel16(s));
      d[2] = s[2];
    } else if constexpr (FD::kBytes == 4) {
      StorePixel32Value(d, LoadPixel32(s));
    } else if constexpr (FD::kBytes == 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else if constexpr (FD::kBytes == 2) {
      StorePixel16(d, LoadPixel16(s));
    } else {
      d[0] = s[0];
    }
  } else if constexpr (FD::kLayout == PixelLayout::Index8) {
    static_assert(S == eSurface_RGB555, "the palette type is reached from RGB555 only");
    d[0] = Palette555Table[LoadPixel16(s) & 0x7FFF];
  } else if constexpr (FD::kWord) {
    StorePixel16(d, dt::ToWord<D, S>(s));
    if constexpr (FD::kAlpha == PixelAlpha::A4) d[2] = dt::ToAlpha4<D, S>(s);
  } else {
    const DWORD c = dt::ReadRGB<S>(s);
    const DWORD v = (((c >> 16) & 0xFF) << (8 * FD::kRed)) | (((c >> 8) & 0xFF) << (8 * FD::kGreen)) |
                    ((c & 0xFF) << (8 * FD::kBlue));
    if constexpr (FD::kBytes == 3) {
      StorePixel24(d, v);
    } else if constexpr (FD::kAlpha == PixelAlpha::A8) {
      StorePixel32Value(d, v | (DWORD(dt::ToAlpha8<D, S>(s)) << 24));
    } else {
      StorePixel32Value(d, v);
    }
  }
}

// True when the source pixel at s matches the key value of its type: the colour word of
// 16-bit sources, the three colour bytes of 24-bit and alpha 32-bit sources, the whole pixel
// of opaque 32-bit sources.
template <int S>
inline bool IsKeyPixel(const BYTE* s, DWORD key) {
  using F = PixelFormat<S>;
  if constexpr (F::kKey == KeyWidth::K16) return LoadPixel16(s) == WORD(key);
  else if constexpr (F::kKey == KeyWidth::K32) return LoadPixel32(s) == key;
  else if constexpr (F::kBytes == 4) return (LoadPixel32(s) & 0xFFFFFF) == (key & 0xFFFFFF);
  else return LoadPixel24(s) == (key & 0xFFFFFF);
}
