// The bodies of the vector forms of the 32-bit rows, written once over a set of vector
// operations V (SSE2: four pixels a vector; AVX2: eight). Included only by the files of the
// forms, each with its own V inside an unnamed namespace, so that nothing built for one
// processor is shared with another.
//
// V offers: kPixels, type T; Load, Store, Zero, Set16, Set32; Lo, Hi (bytes widened to 16-bit
// lanes), Pack (16-bit lanes back to bytes, saturating); Mullo, Mulhi (unsigned), Shr7;
// GreaterThan, Max, Min, Add, Sub (16-bit lanes); And, AndNot, Or, Xor; AlphaLanes (lane 3 of
// each pixel in its four lanes); Equal32; All (every byte set); AddSat, SubSat, Add8, Sub8
// (bytes).
#pragma once

#include <cstdint>

namespace rows32_body {

// floor(x / 255) for every 16-bit lane x of 0..65535.
template <class V>
inline typename V::T Div255(typename V::T x) {
  return V::Shr7(V::Mulhi(x, V::Set16(short(0x8081))));
}

// d + trunc(w * (s - d) / 255) on lanes of 0..255: the magnitude is floored, then signed.
template <class V>
inline typename V::T Toward(typename V::T d, typename V::T s, typename V::T w) {
  const auto neg = V::GreaterThan(d, s);
  const auto mag = V::Sub(V::Max(d, s), V::Min(d, s));
  const auto q = Div255<V>(V::Mullo(mag, w));
  return V::Add(d, V::Sub(V::Xor(q, neg), neg));
}

// Byte 3 of every pixel: set to top, or taken from the pixel before when top < 0.
template <class V>
struct Top {
  typename V::T colour, value;
  bool keep;
  explicit Top(int top)
      : colour(V::Set32(0x00FFFFFF)), value(V::Set32(int(uint32_t(top & 0xFF) << 24))), keep(top < 0) {}
  typename V::T operator()(typename V::T result, typename V::T before) const {
    return V::Or(V::And(result, colour), keep ? V::AndNot(colour, before) : value);
  }
};

// Source pixels whose masked value equals the key leave the destination pixel whole.
template <class V, bool Keyed>
struct Key {
  typename V::T value, mask;
  Key(uint32_t key, uint32_t keyMask) : value(V::Set32(int(key & keyMask))), mask(V::Set32(int(keyMask))) {}
  typename V::T operator()(typename V::T result, typename V::T before, typename V::T source) const {
    if constexpr (!Keyed) {
      return result;
    } else {
      const auto hit = V::Equal32(V::And(source, mask), value);
      return V::Or(V::And(hit, before), V::AndNot(hit, result));
    }
  }
};

// A destination that starts less than a vector behind its source would read pixels the vector
// has already written, where the plain form reads them afterwards: left to it.
template <class V>
inline bool Unsafe(const uint8_t* d, const uint8_t* s) {
  const uintptr_t gap = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
  return gap != 0 && gap < uintptr_t(4 * V::kPixels);
}

template <class V, bool Keyed>
int RatioRow(uint8_t* d, const uint8_t* s, int n, int w, int top, uint32_t key, uint32_t keyMask) {
  if (Unsafe<V>(d, s)) return 0;
  constexpr int P = V::kPixels;
  const auto vw = V::Set16(short(w));
  const Top<V> t(top);
  const Key<V, Keyed> k(key, keyMask);
  int i = 0;
  for (; i + P <= n; i += P) {
    const auto dv = V::Load(d + 4 * i), sv = V::Load(s + 4 * i);
    const auto r = V::Pack(Toward<V>(V::Lo(dv), V::Lo(sv), vw), Toward<V>(V::Hi(dv), V::Hi(sv), vw));
    V::Store(d + 4 * i, k(t(r, dv), dv, sv));
  }
  return i;
}

template <class V, bool Keyed>
int RatioAlphaRow(uint8_t* d, const uint8_t* s, int n, int ratio, int top, uint32_t key, uint32_t keyMask) {
  if (Unsafe<V>(d, s)) return 0;
  constexpr int P = V::kPixels;
  const auto vr = V::Set16(short(ratio));
  const auto alpha = V::Set32(int(0xFF000000u));
  const bool full = ratio == 255;
  const Top<V> t(top);
  const Key<V, Keyed> k(key, keyMask);
  int i = 0;
  for (; i + P <= n; i += P) {
    const auto dv = V::Load(d + 4 * i), sv = V::Load(s + 4 * i);
    // Vectors wholly clear (weight 0) or, at full ratio, wholly opaque (the source's colour)
    // need no arithmetic: the bodies and surrounds of sprites.
    const auto a = V::And(sv, alpha);
    if (V::All(V::Equal32(a, V::Zero()))) {
      V::Store(d + 4 * i, k(t(dv, dv), dv, sv));
      continue;
    }
    if (full && V::All(V::Equal32(a, alpha))) {
      V::Store(d + 4 * i, k(t(sv, dv), dv, sv));
      continue;
    }
    const auto sl = V::Lo(sv), sh = V::Hi(sv);
    // At full ratio the weight is the alpha itself: floor(a * 255 / 255) = a.
    const auto wl = full ? V::AlphaLanes(sl) : Div255<V>(V::Mullo(V::AlphaLanes(sl), vr));
    const auto wh = full ? V::AlphaLanes(sh) : Div255<V>(V::Mullo(V::AlphaLanes(sh), vr));
    const auto r = V::Pack(Toward<V>(V::Lo(dv), sl, wl), Toward<V>(V::Hi(dv), sh, wh));
    V::Store(d + 4 * i, k(t(r, dv), dv, sv));
  }
  return i;
}

// The term floor(s * r / 255) (then floor(term * a / 255) with the source's alpha a), byte 3
// zero, so a kept byte 3 of the destination adds or loses nothing.
template <class V, bool Sub, bool Alpha>
int AddSubRow(uint8_t* d, const uint8_t* s, int n, int ratio, int top) {
  if (Unsafe<V>(d, s)) return 0;
  constexpr int P = V::kPixels;
  const auto vr = V::Set16(short(ratio));
  const auto colour = V::Set32(0x00FFFFFF);
  const Top<V> t(top);
  int i = 0;
  for (; i + P <= n; i += P) {
    const auto dv = V::Load(d + 4 * i), sv = V::Load(s + 4 * i);
    const auto sl = V::Lo(sv), sh = V::Hi(sv);
    auto tl = Div255<V>(V::Mullo(sl, vr));
    auto th = Div255<V>(V::Mullo(sh, vr));
    if constexpr (Alpha) {
      tl = Div255<V>(V::Mullo(tl, V::AlphaLanes(sl)));
      th = Div255<V>(V::Mullo(th, V::AlphaLanes(sh)));
    }
    const auto term = V::And(V::Pack(tl, th), colour);
    const auto r = Sub ? V::SubSat(dv, term) : V::AddSat(dv, term);
    V::Store(d + 4 * i, t(r, dv));
  }
  return i;
}

// At full strength between two types without alpha: the colour bytes saturate, byte 3 is the
// plain sum or difference modulo 256.
template <class V, bool Sub>
int AddSubFullRow(uint8_t* d, const uint8_t* s, int n) {
  if (Unsafe<V>(d, s)) return 0;
  constexpr int P = V::kPixels;
  const auto colour = V::Set32(0x00FFFFFF);
  int i = 0;
  for (; i + P <= n; i += P) {
    const auto dv = V::Load(d + 4 * i), sv = V::Load(s + 4 * i);
    const auto sat = Sub ? V::SubSat(dv, sv) : V::AddSat(dv, sv);
    const auto wrap = Sub ? V::Sub8(dv, sv) : V::Add8(dv, sv);
    V::Store(d + 4 * i, V::Or(V::And(sat, colour), V::AndNot(colour, wrap)));
  }
  return i;
}

template <class V>
int FadeRow(uint8_t* p, int n, int level, int top) {
  constexpr int P = V::kPixels;
  const auto vl = V::Set16(short(level));
  const Top<V> t(top);
  int i = 0;
  for (; i + P <= n; i += P) {
    const auto v = V::Load(p + 4 * i);
    const auto r = V::Pack(Div255<V>(V::Mullo(V::Lo(v), vl)), Div255<V>(V::Mullo(V::Hi(v), vl)));
    V::Store(p + 4 * i, t(r, v));
  }
  return i;
}

// The table of one form.
template <class V, class Rows>
constexpr Rows MakeRows() {
  return Rows{
      [](uint8_t* d, const uint8_t* s, int n, int w, int top) { return RatioRow<V, false>(d, s, n, w, top, 0, 0); },
      [](uint8_t* d, const uint8_t* s, int n, int r, int top) {
        return RatioAlphaRow<V, false>(d, s, n, r, top, 0, 0);
      },
      RatioRow<V, true>,
      RatioAlphaRow<V, true>,
      AddSubRow<V, false, false>,
      AddSubRow<V, true, false>,
      AddSubRow<V, false, true>,
      AddSubRow<V, true, true>,
      AddSubFullRow<V, false>,
      AddSubFullRow<V, true>,
      FadeRow<V>,
  };
}

}  // namespace rows32_body
