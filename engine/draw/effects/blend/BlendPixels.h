// Per-pixel arithmetic shared by the blend, alpha, pattern and shape families (and the add,
// subtract and fade blits): every product and quotient comes from the blend tables, so each
// family produces the same bytes for the same step.
//
// Pixels are addressed as bytes: d is the destination pixel (written in place), s the source
// pixel (read only). Weights and ratios are 0..255.
#pragma once

#include "engine/draw/BlendTables.h"
#include "engine/draw/PixelFormat.h"

// ---- Packers ------------------------------------------------------------------------------
// Truncate, never round or saturate; each argument counts modulo 256. Only the word (or the
// three colour bytes) is written.

inline void Pack565(BYTE* d, int r, int g, int b) {
  StorePixel16(d, WORD(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3)));
}
inline void Pack555(BYTE* d, int r, int g, int b) {
  StorePixel16(d, WORD(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3)));
}
inline void PackRGB24(BYTE* d, int r, int g, int b) {
  d[2] = BYTE(r);
  d[1] = BYTE(g);
  d[0] = BYTE(b);
}
inline void PackBGR24(BYTE* d, int r, int g, int b) {
  d[0] = BYTE(r);
  d[1] = BYTE(g);
  d[2] = BYTE(b);
}

namespace blend_pixel {

// The 4-bit alpha of a 16-bit alpha pixel. The loops rely on it being 0..15; the mask only
// keeps a stray byte from indexing past the tables.
inline int Alpha4(const BYTE* p) { return p[2] & 15; }

template <bool Is565>
inline const WORD (*LevelTable())[65536] {
  if constexpr (Is565) return Level565Table;
  else return Level555Table;
}

// The level step: both words scaled by their level and added as 16-bit words.
template <bool Is565>
inline WORD LevelMix(WORD dst, int dstLevel, WORD src, int srcLevel) {
  const WORD(*L)[65536] = LevelTable<Is565>();
  return WORD(L[dstLevel][dst] + L[srcLevel][src]);
}

// The ratio step on one byte: d moves toward s by w / 255, rounded toward zero.
inline BYTE RatioByte(BYTE d, BYTE s, int w) { return BYTE(d + DiffMulTable[w][255 + int(s) - int(d)]); }

inline void RatioBytes3(BYTE* d, const BYTE* s, int w) {
  d[0] = RatioByte(d[0], s[0], w);
  d[1] = RatioByte(d[1], s[1], w);
  d[2] = RatioByte(d[2], s[2], w);
}

// Channels of a colour word widened to 8 bits with zero low bits.
struct Rgb8 {
  int r, g, b;
};
template <bool Is565>
inline Rgb8 Widen(WORD w) {
  if constexpr (Is565) return {(w >> 8) & 0xF8, (w >> 3) & 0xFC, (w << 3) & 0xFF};
  else return {(w >> 7) & 0xF8, (w >> 2) & 0xF8, (w << 3) & 0xFF};
}
template <bool Is565>
inline void Pack(BYTE* d, int r, int g, int b) {
  if constexpr (Is565) Pack565(d, r, g, b);
  else Pack555(d, r, g, b);
}

// The product step of the 16-bit alpha types: each channel M[w][src] + Inv[w][dst].
template <bool Is565>
inline void ProductStep(BYTE* d, WORD src, int w) {
  const Rgb8 s = Widen<Is565>(src), o = Widen<Is565>(LoadPixel16(d));
  Pack<Is565>(d, MulTable[w][s.r] + InvMulTable[w][o.r], MulTable[w][s.g] + InvMulTable[w][o.g],
              MulTable[w][s.b] + InvMulTable[w][o.b]);
}

// Each side with its own weight, the sum wrapping at 256.
template <bool Is565>
inline void TwoWeightStep(BYTE* d, WORD src, int sw, int dw) {
  const Rgb8 s = Widen<Is565>(src), o = Widen<Is565>(LoadPixel16(d));
  Pack<Is565>(d, MulTable[sw][s.r] + MulTable[dw][o.r], MulTable[sw][s.g] + MulTable[dw][o.g],
              MulTable[sw][s.b] + MulTable[dw][o.b]);
}

inline void TwoWeightBytes3(BYTE* d, const BYTE* s, int sw, int dw) {
  d[0] = BYTE(MulTable[sw][s[0]] + MulTable[dw][d[0]]);
  d[1] = BYTE(MulTable[sw][s[1]] + MulTable[dw][d[1]]);
  d[2] = BYTE(MulTable[sw][s[2]] + MulTable[dw][d[2]]);
}

template <int T>
constexpr bool kIs565 = PixelFormat<T>::kLayout == PixelLayout::Word565;

// Byte 3 of a 32-bit destination after a blend: 0 for the opaque types, 255 for the alpha
// types; 24-bit destinations have none.
template <int D>
inline void SetByte3AfterBlend(BYTE* d) {
  if constexpr (PixelFormat<D>::kBytes == 4 && !PixelFormat<D>::kWord) {
    d[3] = PixelFormat<D>::kAlpha == PixelAlpha::A8 ? 255 : 0;
  }
}

}  // namespace blend_pixel

// ---- The single-ratio step of every served pair ---------------------------------------------
// Same type: the ratio itself weighs opaque sources, the source's alpha weight the alpha ones.
// Alpha source onto its opaque partner: the alpha weight, without the equality test.

template <int D, int S>
inline void RatioStep(BYTE* d, const BYTE* s, int r) {
  namespace bp = blend_pixel;
  using FD = PixelFormat<D>;
  using FS = PixelFormat<S>;
  if constexpr (FD::kWord && FD::kAlpha == PixelAlpha::None) {
    const WORD dv = LoadPixel16(d), sv = LoadPixel16(s);
    if constexpr (D == S) {
      // The level tables truncate: a colour blended with itself would darken.
      if (dv == sv) return;
      const int l = r >> 4;
      StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(dv, 15 - l, sv, l));
    } else {
      const int l = MulTable[r][16 * bp::Alpha4(s)] >> 4;
      StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(dv, 15 - l, sv, l));
    }
  } else if constexpr (FD::kAlpha == PixelAlpha::A4) {
    bp::ProductStep<bp::kIs565<D>>(d, LoadPixel16(s), MulTable[16 * bp::Alpha4(s)][r]);
  } else if constexpr (FS::kAlpha == PixelAlpha::A8) {
    bp::RatioBytes3(d, s, MulTable[s[3]][r]);
    bp::SetByte3AfterBlend<D>(d);
  } else {
    bp::RatioBytes3(d, s, r);
    bp::SetByte3AfterBlend<D>(d);
  }
}

// ---- The two-ratio step of every served pair ----------------------------------------------
// No clamping: 16-bit words add with carries, bytes wrap at 256.

template <int D, int S>
inline void TwoRatioStep(BYTE* d, const BYTE* s, int rs, int rd) {
  namespace bp = blend_pixel;
  using FD = PixelFormat<D>;
  using FS = PixelFormat<S>;
  if constexpr (FD::kWord && FD::kAlpha == PixelAlpha::None) {
    const WORD dv = LoadPixel16(d), sv = LoadPixel16(s);
    if constexpr (D == S) {
      StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(dv, rd >> 4, sv, rs >> 4));
    } else {
      // The opaque destination counts as alpha 15.
      const int ls = MulTable[rs][16 * bp::Alpha4(s)] >> 4, ld = MulTable[rd][240] >> 4;
      StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(dv, ld, sv, ls));
    }
  } else if constexpr (FD::kAlpha == PixelAlpha::A4) {
    bp::TwoWeightStep<bp::kIs565<D>>(d, LoadPixel16(s), MulTable[16 * bp::Alpha4(s)][rs],
                                     MulTable[16 * bp::Alpha4(d)][rd]);
  } else if constexpr (FD::kAlpha == PixelAlpha::A8) {
    bp::TwoWeightBytes3(d, s, MulTable[s[3]][rs], MulTable[d[3]][rd]);
    d[3] = 255;
  } else if constexpr (FS::kAlpha == PixelAlpha::A8) {
    bp::TwoWeightBytes3(d, s, MulTable[s[3]][rs], rd);
    bp::SetByte3AfterBlend<D>(d);
  } else {
    bp::TwoWeightBytes3(d, s, rs, rd);
    bp::SetByte3AfterBlend<D>(d);
  }
}

// ---- The alpha step of every served pair --------------------------------------------------
// Onto an opaque partner: the source's own alpha as weight. Onto the same alpha type: the
// source composited over the destination, which keeps the combined alpha.

template <int D, int S>
inline void AlphaStep(BYTE* d, const BYTE* s) {
  namespace bp = blend_pixel;
  using FD = PixelFormat<D>;
  if constexpr (FD::kWord && FD::kAlpha == PixelAlpha::None) {
    const int a = bp::Alpha4(s);
    // Level 0 adds nothing and level 15 is the colour itself (555 words lose bit 15).
    if (a == 0) {
      if constexpr (D == eSurface_RGB555) d[1] &= 0x7F;
      return;
    }
    if (a == 15) {
      std::memcpy(d, s, 2);
      if constexpr (D == eSurface_RGB555) d[1] &= 0x7F;
      return;
    }
    StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(LoadPixel16(d), 15 - a, LoadPixel16(s), a));
  } else if constexpr (FD::kAlpha == PixelAlpha::A4) {
    const int sa = 16 * bp::Alpha4(s);
    const int k = MulTable[16 * bp::Alpha4(d)][240 - sa];
    const int sum = sa + k;
    d[2] = BYTE(sum >> 4);
    if (sum == 0) return;
    const int ls = 15 * sa / sum, ld = 15 * k / sum;
    StorePixel16(d, bp::LevelMix<bp::kIs565<D>>(LoadPixel16(d), ld, LoadPixel16(s), ls));
  } else if constexpr (FD::kAlpha == PixelAlpha::A8) {
    const int a = s[3];
    // The two ends need no division: transparent leaves the pixel, opaque replaces it.
    if (a == 0) return;
    if (a == 255) {
      std::memcpy(d, s, 3);
      d[3] = 255;
      return;
    }
    const int k = MulTable[d[3]][255 - a];
    const int sum = a + k;
    d[3] = BYTE(sum);
    if (sum == 0) return;
    const int ws = 255 * a / sum, wd = 255 * k / sum;
    d[0] = BYTE(MulTable[ws][s[0]] + MulTable[wd][d[0]]);
    d[1] = BYTE(MulTable[ws][s[1]] + MulTable[wd][d[1]]);
    d[2] = BYTE(MulTable[ws][s[2]] + MulTable[wd][d[2]]);
  } else {
    const int a = s[3];
    if constexpr (FD::kBytes == 4) {
      // Whole-pixel stores where the source is opaque or transparent: byte 3 ends at 0.
      if (a == 255) {
        StorePixel32Value(d, LoadPixel32(s) & 0x00FFFFFFu);
        return;
      }
      if (a == 0) {
        StorePixel32Value(d, LoadPixel32(d) & 0x00FFFFFFu);
        return;
      }
    } else {
      if (a == 255) {
        std::memcpy(d, s, 3);
        return;
      }
      if (a == 0) return;
    }
    bp::RatioBytes3(d, s, a);
    bp::SetByte3AfterBlend<D>(d);
  }
}

// ---- The named helpers of the single-ratio, alpha and two-ratio families ---------------------

inline BYTE* Blend565ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<3, 3>(d, s, r); return d; }
inline BYTE* Blend555ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<4, 4>(d, s, r); return d; }
inline BYTE* Blend565ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<3, 10>(d, s, r); return d; }
inline BYTE* Blend555ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<4, 11>(d, s, r); return d; }
inline BYTE* BlendRGB24ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<5, 5>(d, s, r); return d; }
inline BYTE* BlendBGR24ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<6, 6>(d, s, r); return d; }
inline BYTE* BlendXRGB32ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<7, 7>(d, s, r); return d; }
inline BYTE* BlendXBGR32ByRatio(BYTE* d, const BYTE* s, int r) { RatioStep<8, 8>(d, s, r); return d; }
inline BYTE* BlendA565ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<10, 10>(d, s, r); return d; }
inline BYTE* BlendA555ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<11, 11>(d, s, r); return d; }
inline BYTE* BlendARGB32ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<12, 12>(d, s, r); return d; }
inline BYTE* BlendABGR32ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<13, 13>(d, s, r); return d; }
inline BYTE* BlendRGB24ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<5, 12>(d, s, r); return d; }
inline BYTE* BlendBGR24ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<6, 13>(d, s, r); return d; }
inline BYTE* BlendXRGB32ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<7, 12>(d, s, r); return d; }
inline BYTE* BlendXBGR32ByAlphaRatio(BYTE* d, const BYTE* s, int r) { RatioStep<8, 13>(d, s, r); return d; }

inline BYTE* Blend565ByAlpha(BYTE* d, const BYTE* s) { AlphaStep<3, 10>(d, s); return d; }
inline BYTE* AlphaBlendXRGB32(BYTE* d, const BYTE* s) { AlphaStep<7, 12>(d, s); return d; }
inline BYTE* AlphaBlendXBGR32(BYTE* d, const BYTE* s) { AlphaStep<8, 13>(d, s); return d; }
inline BYTE* AlphaBlendA565(BYTE* d, const BYTE* s) { AlphaStep<10, 10>(d, s); return d; }
inline BYTE* AlphaBlendA555(BYTE* d, const BYTE* s) { AlphaStep<11, 11>(d, s); return d; }
inline BYTE* AlphaBlendARGB32(BYTE* d, const BYTE* s) { AlphaStep<12, 12>(d, s); return d; }
inline BYTE* AlphaBlendABGR32(BYTE* d, const BYTE* s) { AlphaStep<13, 13>(d, s); return d; }

inline BYTE* BlendRGB24ByTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<5, 5>(d, s, rs, rd); return d; }
inline BYTE* BlendBGR24ByTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<6, 6>(d, s, rs, rd); return d; }
inline BYTE* BlendXRGB32ByTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<7, 7>(d, s, rs, rd); return d; }
inline BYTE* BlendXBGR32ByTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<8, 8>(d, s, rs, rd); return d; }
inline BYTE* BlendBGR24ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<6, 13>(d, s, rs, rd); return d; }
inline BYTE* BlendXRGB32ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<7, 12>(d, s, rs, rd); return d; }
inline BYTE* BlendXBGR32ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<8, 13>(d, s, rs, rd); return d; }
inline BYTE* BlendARGB32ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<12, 12>(d, s, rs, rd); return d; }
inline BYTE* BlendABGR32ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<13, 13>(d, s, rs, rd); return d; }
inline BYTE* BlendA565ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<10, 10>(d, s, rs, rd); return d; }
inline BYTE* BlendA555ByAlphaTwoRatios(BYTE* d, const BYTE* s, int rs, int rd) { TwoRatioStep<11, 11>(d, s, rs, rd); return d; }
