// Per-pixel operations of the 32-bit software plane's two-plane blitters, for the plain and
// the MMX form. Each op is a small functor: bool Apply(D&, S) with the destination pixel
// D (0xAARRGGBB) written in place. Keyed ops are the Keyed<> wrapper around an unkeyed one.
//
// The plain form works on whole pixels with packed carry-mask arithmetic; the MMX form
// saturates every byte, alpha included. The two agree in every colour channel; they differ in
// the alpha byte of the rate blend, add and subtract, and in BltAlpha's destination weight.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct DIBPlainForm {
  static constexpr bool kMMX = false;
};
struct DIBMMXForm {
  static constexpr bool kMMX = true;
};

namespace dibops {

// 0xFF in every colour byte where a + b carries out of the byte.
inline uint32_t CarryMask(uint32_t a, uint32_t b) {
  const uint32_t c = ((((a & b) << 1) + ((a ^ b) & 0xFEFEFEu)) & 0x1010100u) >> 8;
  return (c + 0x7F7F7Fu) ^ 0x7F7F7Fu;
}

// Colour channels min(255, s + d); the alpha byte wraps.
inline uint32_t AddPacked(uint32_t s, uint32_t d) {
  const uint32_t m = CarryMask(s, d);
  return m | (s + d - m);
}

// Colour channels max(0, d - s); the alpha byte wraps.
inline uint32_t SubPacked(uint32_t s, uint32_t d) {
  const uint32_t m = CarryMask(s, ~d);
  return (d | m) - (s | m);
}

inline uint32_t AddBytesSat(uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) {
    const uint32_t v = ((s >> k) & 0xFF) + ((d >> k) & 0xFF);
    r |= (v > 255 ? 255u : v) << k;
  }
  return r;
}

inline uint32_t SubBytesSat(uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) {
    const int v = int((d >> k) & 0xFF) - int((s >> k) & 0xFF);
    r |= uint32_t(v < 0 ? 0 : v) << k;
  }
  return r;
}

// (first x first weight) / 256 in bits 24..31 and (second x second weight) / 256 in bits 0..7
// from one 32 x 32 -> 64-bit product; the cross terms fall between the two.
inline uint32_t MulPair(uint32_t pair, uint32_t weights) {
  const uint64_t p = uint64_t(pair) * uint64_t(weights);
  return uint32_t(((p >> 56) & 0xFF) << 16 | ((p >> 8) & 0xFF));
}

// The rate blend of the colour channels, plain form: min(255, S*a/256 + D*b/256), alpha 0.
inline uint32_t RateBlendPlain(uint32_t s, uint32_t d, uint32_t srcRates, uint32_t dstRates) {
  // Blue and green of the source together; red of the source with red of the destination.
  const uint32_t sBG = MulPair(((s & 0xFF00u) << 16) | (s & 0xFFu), ((srcRates & 0xFF00u) << 16) | (srcRates & 0xFFu));
  const uint32_t dBG = MulPair(((d & 0xFF00u) << 16) | (d & 0xFFu), ((dstRates & 0xFF00u) << 16) | (dstRates & 0xFFu));
  const uint32_t rr = MulPair(((s >> 16) & 0xFFu) << 24 | ((d >> 16) & 0xFFu),
                              ((srcRates >> 16) & 0xFFu) << 24 | ((dstRates >> 16) & 0xFFu));
  // MulPair put green at bits 16..23: move it to 8..15.
  const uint32_t sPart = ((sBG >> 8) & 0xFF00u) | (sBG & 0xFFu) | ((rr & 0xFF0000u));
  const uint32_t dPart = ((dBG >> 8) & 0xFF00u) | (dBG & 0xFFu) | ((rr & 0xFFu) << 16);
  return AddPacked(sPart, dPart) & 0x00FFFFFFu;
}

// Every byte, alpha included: min(255, S*a/256 + D*b/256).
inline uint32_t RateBlendBytes(uint32_t s, uint32_t d, uint32_t srcRates, uint32_t dstRates) {
  uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) {
    const uint32_t v = ((((s >> k) & 0xFF) * ((srcRates >> k) & 0xFF)) >> 8) +
                       ((((d >> k) & 0xFF) * ((dstRates >> k) & 0xFF)) >> 8);
    r |= (v > 255 ? 255u : v) << k;
  }
  return r;
}

}  // namespace dibops

// ---- Ops of the copy, blend, add and subtract families ----

struct DIBOpCopy {
  static constexpr bool kRowCopy = true;  // an unkeyed unscaled row is a plain copy
  uint32_t Apply(uint32_t, uint32_t s) const { return s; }
};

struct DIBOpHalfBlend {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t d, uint32_t s) const { return (s & d) + (((s ^ d) >> 1) & 0x7F7F7Fu); }
};

template <class Form>
struct DIBOpRateBlend {
  static constexpr bool kRowCopy = false;
  uint32_t dstRates, srcRates;
  uint32_t Apply(uint32_t d, uint32_t s) const {
    if constexpr (Form::kMMX)
      return dibops::RateBlendBytes(s, d, srcRates, dstRates);
    else
      return dibops::RateBlendPlain(s, d, srcRates, dstRates);
  }
#if defined(__SSE2__)
  // An unscaled row of the MMX form, four pixels per step in 16-bit lanes; the pixels that
  // equal the key (when keyed) keep the destination. Returns the pixels done.
  int Row(uint32_t* d, const uint32_t* s, int n, bool keyed, uint32_t key) const {
    if constexpr (!Form::kMMX) {
      return 0;
    } else {
      const __m128i zero = _mm_setzero_si128();
      const __m128i sr = _mm_unpacklo_epi8(_mm_set1_epi32(int(srcRates)), zero);
      const __m128i dr = _mm_unpacklo_epi8(_mm_set1_epi32(int(dstRates)), zero);
      const __m128i kv = _mm_set1_epi32(int(key));
      int j = 0;
      for (; j + 4 <= n; j += 4) {
        const __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        const __m128i lo = _mm_adds_epu16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(S, zero), sr), 8),
                                          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(D, zero), dr), 8));
        const __m128i hi = _mm_adds_epu16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(S, zero), sr), 8),
                                          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(D, zero), dr), 8));
        __m128i r = _mm_packus_epi16(lo, hi);
        if (keyed) {
          const __m128i m = _mm_cmpeq_epi32(S, kv);
          r = _mm_or_si128(_mm_and_si128(m, D), _mm_andnot_si128(m, r));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), r);
      }
      return j;
    }
  }
#endif
};

template <class Form>
struct DIBOpAdd {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t d, uint32_t s) const {
    if constexpr (Form::kMMX)
      return dibops::AddBytesSat(s, d);
    else
      return dibops::AddPacked(s, d);
  }
};

template <class Form>
struct DIBOpSub {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t d, uint32_t s) const {
    if constexpr (Form::kMMX)
      return dibops::SubBytesSat(s, d);
    else
      return dibops::SubPacked(s, d);
  }
};

// ---- Ops of the alpha and keep-alpha family ----

struct DIBOpCopyClearAlpha {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t, uint32_t s) const { return s & 0x00FFFFFFu; }
};

struct DIBOpCopyKeepAlpha {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t d, uint32_t s) const { return (s & 0x00FFFFFFu) | (d & 0xFF000000u); }
};

// Blend by the source's alpha byte; the result's alpha is 0.
template <class Form>
struct DIBOpAlpha {
  static constexpr bool kRowCopy = false;
  uint32_t Apply(uint32_t d, uint32_t s) const {
    const uint32_t a = s >> 24;
    const uint32_t ws = a == 255 ? 256 : a;
    uint32_t wd;
    if constexpr (Form::kMMX)
      wd = 256 - ws;
    else
      wd = a == 0 ? 256 : 255 - a;
    uint32_t r = 0;
    for (int k = 0; k < 24; k += 8) {
      const uint32_t v = ((((s >> k) & 0xFF) * ws) >> 8) + ((((d >> k) & 0xFF) * wd) >> 8);
      r |= (v > 255 ? 255u : v) << k;
    }
    return r;
  }
};

// Blend by per-alpha weights per channel, built once per call.
struct DIBOpAlphaRGB {
  static constexpr bool kRowCopy = false;
  uint8_t ks[3][256], kd[3][256];  // [channel: blue, green, red][alpha]

  DIBOpAlphaRGB(uint32_t dstRates, uint32_t srcRates) {
    for (int c = 0; c < 3; ++c) {
      const uint32_t wsc = (srcRates >> (8 * c)) & 0xFF, wdc = (dstRates >> (8 * c)) & 0xFF;
      for (uint32_t i = 0; i < 255; ++i) {
        ks[c][i] = uint8_t((i * wsc) >> 8);
        kd[c][i] = uint8_t(255 - ((i * (255 - wdc)) >> 8));
      }
      ks[c][255] = uint8_t(wsc);
      kd[c][255] = uint8_t(wdc);
    }
  }
  uint32_t Apply(uint32_t d, uint32_t s) const {
    const uint32_t a = s >> 24;
    uint32_t r = 0;
    for (int c = 0; c < 3; ++c) {
      const int k = 8 * c;
      const uint32_t v = ((((s >> k) & 0xFF) * ks[c][a]) >> 8) + ((((d >> k) & 0xFF) * kd[c][a]) >> 8);
      r |= (v > 255 ? 255u : v) << k;
    }
    return r;
  }
};

// Key tests: the whole source pixel, or only its colour.
struct DIBKeyWhole {
  static bool Match(uint32_t s, uint32_t key) { return s == key; }
};
struct DIBKeyColour {
  static bool Match(uint32_t s, uint32_t key) { return (s & 0x00FFFFFFu) == key; }
};
struct DIBKeyNone {
  static bool Match(uint32_t, uint32_t) { return false; }
};
