#include "engine/draw/effects/blend/Rows32.h"

#include "engine/draw/KernelForm.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// floor(x / 255) for every 16-bit lane x of 0..65535.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// d + trunc(w * (s - d) / 255) on lanes of 0..255: the magnitude is floored, then signed.
inline __m128i Toward(__m128i d, __m128i s, __m128i w) {
  const __m128i neg = _mm_cmpgt_epi16(d, s);
  const __m128i mag = _mm_sub_epi16(_mm_max_epi16(d, s), _mm_min_epi16(d, s));
  const __m128i q = Div255(_mm_mullo_epi16(mag, w));
  return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, neg), neg));
}

// Lane 3 of each pixel (its byte 3) in all four of its lanes.
inline __m128i AlphaLanes(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i Lo(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Byte 3 of every pixel: set to top, or taken from the pixel before when top < 0.
struct Top {
  __m128i colour, value;
  bool keep;
  explicit Top(int top)
      : colour(_mm_set1_epi32(0x00FFFFFF)), value(_mm_set1_epi32(int(uint32_t(top & 0xFF) << 24))), keep(top < 0) {}
  __m128i operator()(__m128i result, __m128i before) const {
    const __m128i c = _mm_and_si128(result, colour);
    return _mm_or_si128(c, keep ? _mm_andnot_si128(colour, before) : value);
  }
};

// A destination that starts less than a group behind its source would read pixels the
// group has already written, where the plain form reads them afterwards: left to it.
inline bool Unsafe(const BYTE* d, const BYTE* s) {
  const uintptr_t gap = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
  return gap != 0 && gap < 16;
}

// Source pixels whose masked value equals the key leave the destination pixel whole.
struct Key {
  __m128i value, mask;
  bool on;
  Key(DWORD key, DWORD keyMask, bool keyed)
      : value(_mm_set1_epi32(int(key & keyMask))), mask(_mm_set1_epi32(int(keyMask))), on(keyed) {}
  __m128i operator()(__m128i result, __m128i before, __m128i source) const {
    if (!on) return result;
    const __m128i hit = _mm_cmpeq_epi32(_mm_and_si128(source, mask), value);
    return _mm_or_si128(_mm_and_si128(hit, before), _mm_andnot_si128(hit, result));
  }
};

template <bool Keyed>
int RatioRowOf(BYTE* d, const BYTE* s, int n, int w, int top, DWORD key, DWORD keyMask) {
  if (Unsafe(d, s)) return 0;
  const __m128i vw = _mm_set1_epi16(short(w));
  const Top t(top);
  const Key k(key, keyMask, Keyed);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load(d + 4 * i), sv = Load(s + 4 * i);
    const __m128i r = _mm_packus_epi16(Toward(Lo(dv), Lo(sv), vw), Toward(Hi(dv), Hi(sv), vw));
    Store(d + 4 * i, k(t(r, dv), dv, sv));
  }
  return i;
}

template <bool Keyed>
int RatioAlphaRowOf(BYTE* d, const BYTE* s, int n, int ratio, int top, DWORD key, DWORD keyMask) {
  if (Unsafe(d, s)) return 0;
  const __m128i vr = _mm_set1_epi16(short(ratio));
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  const bool full = ratio == 255;
  const Top t(top);
  const Key k(key, keyMask, Keyed);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load(d + 4 * i), sv = Load(s + 4 * i);
    // Groups wholly clear (weight 0) or, at full ratio, wholly opaque (the source's colour)
    // need no arithmetic: the bodies and surrounds of sprites.
    const __m128i a = _mm_and_si128(sv, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) {
      Store(d + 4 * i, k(t(dv, dv), dv, sv));
      continue;
    }
    if (full && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
      Store(d + 4 * i, k(t(sv, dv), dv, sv));
      continue;
    }
    const __m128i sl = Lo(sv), sh = Hi(sv);
    // At full ratio the weight is the alpha itself: floor(a * 255 / 255) = a.
    const __m128i wl = full ? AlphaLanes(sl) : Div255(_mm_mullo_epi16(AlphaLanes(sl), vr));
    const __m128i wh = full ? AlphaLanes(sh) : Div255(_mm_mullo_epi16(AlphaLanes(sh), vr));
    const __m128i r = _mm_packus_epi16(Toward(Lo(dv), sl, wl), Toward(Hi(dv), sh, wh));
    Store(d + 4 * i, k(t(r, dv), dv, sv));
  }
  return i;
}

int RatioRow(BYTE* d, const BYTE* s, int n, int w, int top) { return RatioRowOf<false>(d, s, n, w, top, 0, 0); }
int RatioAlphaRow(BYTE* d, const BYTE* s, int n, int r, int top) {
  return RatioAlphaRowOf<false>(d, s, n, r, top, 0, 0);
}

// The term floor(s * r / 255) (then floor(term * a / 255) with the source's alpha a), byte 3
// zero, so a kept byte 3 of the destination adds or loses nothing.
template <bool Sub, bool Alpha>
int AddSubRow(BYTE* d, const BYTE* s, int n, int ratio, int top) {
  if (Unsafe(d, s)) return 0;
  const __m128i vr = _mm_set1_epi16(short(ratio));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const Top t(top);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load(d + 4 * i), sv = Load(s + 4 * i);
    const __m128i sl = Lo(sv), sh = Hi(sv);
    __m128i tl = Div255(_mm_mullo_epi16(sl, vr));
    __m128i th = Div255(_mm_mullo_epi16(sh, vr));
    if constexpr (Alpha) {
      tl = Div255(_mm_mullo_epi16(tl, AlphaLanes(sl)));
      th = Div255(_mm_mullo_epi16(th, AlphaLanes(sh)));
    }
    const __m128i term = _mm_and_si128(_mm_packus_epi16(tl, th), colour);
    const __m128i r = Sub ? _mm_subs_epu8(dv, term) : _mm_adds_epu8(dv, term);
    Store(d + 4 * i, t(r, dv));
  }
  return i;
}

int FadeRow(BYTE* p, int n, int level, int top) {
  const __m128i vl = _mm_set1_epi16(short(level));
  const Top t(top);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = Load(p + 4 * i);
    const __m128i r = _mm_packus_epi16(Div255(_mm_mullo_epi16(Lo(v), vl)), Div255(_mm_mullo_epi16(Hi(v), vl)));
    Store(p + 4 * i, t(r, v));
  }
  return i;
}

constexpr Rows32 kSSE2Rows = {
    RatioRow,
    RatioAlphaRow,
    RatioRowOf<true>,
    RatioAlphaRowOf<true>,
    AddSubRow<false, false>,
    AddSubRow<true, false>,
    AddSubRow<false, true>,
    AddSubRow<true, true>,
    FadeRow,
};

}  // namespace

const Rows32* GetRows32() { return GetKernelForm() == eKernel_SSE2 ? &kSSE2Rows : nullptr; }

#else

const Rows32* GetRows32() { return nullptr; }

#endif
