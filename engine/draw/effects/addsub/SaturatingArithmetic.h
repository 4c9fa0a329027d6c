// Per-pixel vocabulary of the add, subtract and fade blits: saturating add and subtract of
// every surface type, scaling by a ratio, level or alpha, and the colour-field setters.
//
// Every channel saturates on its own; no carry or borrow ever reaches a neighbour. The opaque
// formats do it on whole packed words without a branch per channel; the alpha formats go
// channel by channel. The RGB555 forms expect bit 15 clear in both operands.
#pragma once

#include "engine/draw/BlendTables.h"
#include "platform/win32types.h"

#include <cstdint>

namespace addsub_detail {

// Flag-to-mask for the RGB555 and byte-channel adds: X clears each channel's lowest bit, S
// moves the carry bits down onto the flags F, and (f + K) ^ K widens each flag to its channel.
template <DWORD X, int S, DWORD F, DWORD K>
inline DWORD CarryMask(DWORD a, DWORD s) {
  const DWORD t = ((a ^ s) & X) + ((a & s) << 1);
  const DWORD f = (t >> S) & F;
  return (f + K) ^ K;
}

// The same for RGB565, whose unequal fields need the halving form.
inline DWORD CarryMask565(DWORD a, DWORD s) {
  const DWORD h = ((((a ^ s) & 0xFFFF) >> 1) & 0x7BEF) + (a & s & 0xFFFF);
  const DWORD c = h & 0x8410;
  const DWORD spread = DWORD(int32_t(int16_t(uint16_t(c + 0x3DF0))) >> 5);
  return (((spread & 0xFBFF) + 0x0200) ^ 0x03EF) & 0xFFFF;
}

inline DWORD CarryMask565x2(DWORD a, DWORD s) {
  const DWORD h = (((a ^ s) >> 1) & 0x7BEF7BEF) + (a & s);
  const DWORD c = h & 0x84108410;
  const DWORD spread = DWORD(int32_t(c + 0x3DF7BDF0) >> 5);
  return ((spread & 0xFBFF7BFF) + 0x02004200) ^ 0x03EF7BEF;
}

inline DWORD Mask555(DWORD a, DWORD s) { return CarryMask<0x7BDE, 5, 0x0421, 0x3DEF>(a, s); }
inline DWORD Mask555x2(DWORD a, DWORD s) { return CarryMask<0x7BDE7BDE, 5, 0x04210421, 0x3DEF3DEF>(a, s); }
inline DWORD MaskBytes(DWORD a, DWORD s) { return CarryMask<0xFEFEFE, 8, 0x010101, 0x7F7F7F>(a, s); }

inline DWORD Add(DWORD d, DWORD s, DWORD m) { return ((d + s) - m) | m; }
// A channel that would borrow is all ones on both sides, so it becomes 0 and lends nothing.
inline DWORD Sub(DWORD d, DWORD s, DWORD m) { return (d | m) - (s | m); }

inline BYTE ClampAdd(unsigned a, unsigned b) { return BYTE(a + b > 255 ? 255 : a + b); }
inline BYTE ClampSub(unsigned a, unsigned b) { return BYTE(a < b ? 0 : a - b); }

}  // namespace addsub_detail

// ---- Packed saturating add and subtract of the opaque formats ----

inline void AddSat565(WORD& d, WORD s) { d = WORD(addsub_detail::Add(d, s, addsub_detail::CarryMask565(d, s))); }
inline void AddSat565x2(DWORD& d, DWORD s) { d = addsub_detail::Add(d, s, addsub_detail::CarryMask565x2(d, s)); }
inline void AddSat555(WORD& d, WORD s) { d = WORD(addsub_detail::Add(d, s, addsub_detail::Mask555(d, s))); }
inline void AddSat555x2(DWORD& d, DWORD s) { d = addsub_detail::Add(d, s, addsub_detail::Mask555x2(d, s)); }
// A 24-bit pixel held in the low three bytes of d; byte 3 of the result is to be ignored.
inline void AddSat24(DWORD& d, DWORD s) {
  s &= 0xFFFFFF;
  d &= 0xFFFFFF;
  d = addsub_detail::Add(d, s, addsub_detail::MaskBytes(d, s)) & 0xFFFFFF;
}
// Byte 3 is the plain sum modulo 256.
inline void AddSat32(DWORD& d, DWORD s) { d = addsub_detail::Add(d, s, addsub_detail::MaskBytes(d, s)); }

inline void SubSat565(WORD& d, WORD s) {
  d = WORD(addsub_detail::Sub(d, s, addsub_detail::CarryMask565(~DWORD(d) & 0xFFFF, s)));
}
inline void SubSat565x2(DWORD& d, DWORD s) { d = addsub_detail::Sub(d, s, addsub_detail::CarryMask565x2(~d, s)); }
inline void SubSat555(WORD& d, WORD s) {
  d = WORD(addsub_detail::Sub(d, s, addsub_detail::Mask555(~DWORD(d) & 0xFFFF, s)));
}
inline void SubSat555x2(DWORD& d, DWORD s) { d = addsub_detail::Sub(d, s, addsub_detail::Mask555x2(~d, s)); }
inline void SubSat24(DWORD& d, DWORD s) {
  s &= 0xFFFFFF;
  d &= 0xFFFFFF;
  d = addsub_detail::Sub(d, s, addsub_detail::MaskBytes(~d, s)) & 0xFFFFFF;
}
// Byte 3 is the plain difference modulo 256.
inline void SubSat32(DWORD& d, DWORD s) { d = addsub_detail::Sub(d, s, addsub_detail::MaskBytes(~d, s)); }
// Each colour byte from the same byte by comparison; byte 3 becomes 0.
inline void SubSat32Bytewise(DWORD& d, DWORD s) {
  DWORD r = 0;
  for (int k = 0; k < 24; k += 8) r |= DWORD(addsub_detail::ClampSub((d >> k) & 0xFF, (s >> k) & 0xFF)) << k;
  d = r;
}

// ---- Channel-by-channel forms of the alpha formats (colour word or bytes 0-2 only) ----

namespace addsub_detail {

template <bool Add>
inline WORD Channels565(WORD d, WORD s) {
  const unsigned dr = (d >> 8) & 0xF8, dg = (d >> 3) & 0xFC, db = (d << 3) & 0xFF;
  const unsigned sr = (s >> 8) & 0xF8, sg = (s >> 3) & 0xFC, sb = (s << 3) & 0xFF;
  const unsigned r = Add ? ClampAdd(dr, sr) : ClampSub(dr, sr);
  const unsigned g = Add ? ClampAdd(dg, sg) : ClampSub(dg, sg);
  const unsigned b = Add ? ClampAdd(db, sb) : ClampSub(db, sb);
  return WORD(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

template <bool Add>
inline WORD Channels555(WORD d, WORD s) {
  const unsigned dr = (d >> 7) & 0xF8, dg = (d >> 2) & 0xF8, db = (d << 3) & 0xFF;
  const unsigned sr = (s >> 7) & 0xF8, sg = (s >> 2) & 0xF8, sb = (s << 3) & 0xFF;
  const unsigned r = Add ? ClampAdd(dr, sr) : ClampSub(dr, sr);
  const unsigned g = Add ? ClampAdd(dg, sg) : ClampSub(dg, sg);
  const unsigned b = Add ? ClampAdd(db, sb) : ClampSub(db, sb);
  return WORD(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

template <bool Add>
inline DWORD Bytes32Opaque(DWORD d, DWORD s) {
  DWORD r = 0xFF000000u;
  for (int k = 0; k < 24; k += 8) {
    const unsigned a = (d >> k) & 0xFF, b = (s >> k) & 0xFF;
    r |= DWORD(Add ? ClampAdd(a, b) : ClampSub(a, b)) << k;
  }
  return r;
}

}  // namespace addsub_detail

// Type-10/11 pixels as values: the colour word is rewritten, bytes 2 and 3 stay.
inline void AddSatA565(DWORD& d, DWORD s) {
  d = (d & 0xFFFF0000u) | addsub_detail::Channels565<true>(WORD(d), WORD(s));
}
inline void AddSatA555(DWORD& d, DWORD s) {
  d = (d & 0xFFFF0000u) | addsub_detail::Channels555<true>(WORD(d), WORD(s));
}
inline void SubSatA565(DWORD& d, DWORD s) {
  d = (d & 0xFFFF0000u) | addsub_detail::Channels565<false>(WORD(d), WORD(s));
}
inline void SubSatA555(DWORD& d, DWORD s) {
  d = (d & 0xFFFF0000u) | addsub_detail::Channels555<false>(WORD(d), WORD(s));
}
// Types 12 and 13: bytes 0-2 saturate, the pixel becomes opaque.
inline void AddSatARGB32(DWORD& d, DWORD s) { d = addsub_detail::Bytes32Opaque<true>(d, s); }
inline void AddSatABGR32(DWORD& d, DWORD s) { d = addsub_detail::Bytes32Opaque<true>(d, s); }
inline void SubSatARGB32(DWORD& d, DWORD s) { d = addsub_detail::Bytes32Opaque<false>(d, s); }
inline void SubSatABGR32(DWORD& d, DWORD s) { d = addsub_detail::Bytes32Opaque<false>(d, s); }

// ---- Scaling and brightness ----

// Bytes 0-2 of v each through MulTable row r; byte 3 of the result is 0.
inline DWORD ScaleBytes(DWORD v, unsigned r) {
  const BYTE* m = MulTable[r & 0xFF];
  return DWORD(m[v & 0xFF]) | (DWORD(m[(v >> 8) & 0xFF]) << 8) | (DWORD(m[(v >> 16) & 0xFF]) << 16);
}
inline void ScaleRGB24(DWORD& d, unsigned r) { d = ScaleBytes(d, r); }
inline void ScaleBGR24(DWORD& d, unsigned r) { d = ScaleBytes(d, r); }
inline void ScaleXRGB32(DWORD& d, unsigned r) { d = ScaleBytes(d, r); }
inline void ScaleXBGR32(DWORD& d, unsigned r) { d = ScaleBytes(d, r); }
inline void ScaleARGB32(DWORD& d, unsigned r) { d = ScaleBytes(d, r) | 0xFF000000u; }
inline void ScaleABGR32(DWORD& d, unsigned r) { d = ScaleBytes(d, r) | 0xFF000000u; }

inline void Scale565(WORD& w, unsigned r) {
  const BYTE* m = MulTable[r & 0xFF];
  const unsigned R = m[(w >> 8) & 0xF8] & 0xF8u;
  const unsigned G = m[(w >> 3) & 0xFC] & 0xFCu;
  const unsigned B = m[(w << 3) & 0xFF] >> 3;
  w = WORD((R << 8) | (G << 3) | B);
}
inline void Scale555(WORD& w, unsigned r) {
  const BYTE* m = MulTable[r & 0xFF];
  const unsigned R = m[(w >> 7) & 0xF8] & 0xF8u;
  const unsigned G = m[(w >> 2) & 0xF8] & 0xF8u;
  const unsigned B = m[(w << 3) & 0xFF] >> 3;
  w = WORD((R << 7) | (G << 2) | B);
}

// RGB565 has eight brightness steps (even table levels), RGB555 sixteen.
inline unsigned FadeLevel565(unsigned level) { return ((level & 0xFF) >> 5) * 2; }
inline unsigned FadeLevel555(unsigned level) { return (level & 0xFF) >> 4; }
inline void Fade565(WORD& w, unsigned level) { w = Level565Table[FadeLevel565(level)][w]; }
inline void Fade555(WORD& w, unsigned level) { w = Level555Table[FadeLevel555(level)][w]; }

// ---- Alpha-scaled add and subtract (an alpha source onto its opaque partner) ----

// Source pixels as values: type 10/11 colour word in the low half and alpha in the low nibble
// of byte 2; type 12/13 alpha in byte 3.
inline WORD AlphaTerm565(DWORD s) { return Level565Table[(s >> 16) & 14][s & 0xFFFF]; }
inline WORD AlphaTerm555(DWORD s) { return Level555Table[(s >> 16) & 15][s & 0xFFFF]; }
inline DWORD AlphaTerm32(DWORD s) { return ScaleBytes(s, s >> 24); }

inline void AddSat565ByAlpha(WORD& d, DWORD s) { AddSat565(d, AlphaTerm565(s)); }
inline void AddSat555ByAlpha(WORD& d, DWORD s) { AddSat555(d, AlphaTerm555(s)); }
inline void SubSat565ByAlpha(WORD& d, DWORD s) { SubSat565(d, AlphaTerm565(s)); }
inline void SubSat555ByAlpha(WORD& d, DWORD s) { SubSat555(d, AlphaTerm555(s)); }
inline void AddSat24ByAlpha(DWORD& d, DWORD s) { AddSat24(d, AlphaTerm32(s)); }
inline void SubSat24ByAlpha(DWORD& d, DWORD s) { SubSat24(d, AlphaTerm32(s)); }
inline void AddSatXRGB32ByAlpha(DWORD& d, DWORD s) { AddSat32(d, AlphaTerm32(s)); }
inline void AddSatXBGR32ByAlpha(DWORD& d, DWORD s) { AddSat32(d, AlphaTerm32(s)); }
inline void SubSatXRGB32ByAlpha(DWORD& d, DWORD s) { SubSat32(d, AlphaTerm32(s)); }
inline void SubSatXBGR32ByAlpha(DWORD& d, DWORD s) { SubSat32Bytewise(d, AlphaTerm32(s)); }

// ---- Colour-field setters ----

inline void SetRed565x2(DWORD& v, BYTE r) { v = ((v & 0x07FF) | ((r & 0xF8u) << 8)) * 0x10001u; }
inline void SetGreen565x2(DWORD& v, BYTE g) { v = ((v & 0xF81F) | ((g & 0xFCu) << 3)) * 0x10001u; }
inline void SetBlue565x2(DWORD& v, BYTE b) { v = ((v & 0xFFE0) | (b >> 3)) * 0x10001u; }
inline void SetRed555x2(DWORD& v, BYTE r) { v = ((v & 0x03FF) | ((r & 0xF8u) << 7)) * 0x10001u; }
inline void SetGreen555x2(DWORD& v, BYTE g) { v = ((v & 0x7C1F) | ((g & 0xF8u) << 2)) * 0x10001u; }
inline void SetBlue555x2(DWORD& v, BYTE b) { v = ((v & 0x7FE0) | (b >> 3)) * 0x10001u; }
inline void SetGreen565(WORD& v, BYTE g) { v = WORD((v & 0xF81F) | ((g & 0xFCu) << 3)); }
inline void SetRed555(WORD& v, BYTE r) { v = WORD((v & 0x03FF) | ((r & 0xF8u) << 7)); }
inline void SetGreen555(WORD& v, BYTE g) { v = WORD((v & 0x7C1F) | ((g & 0xF8u) << 2)); }

// Low three bytes of v into a 3-byte pixel: bytes 0-1, then byte 2.
inline void Store24(BYTE* p, DWORD v) {
  const WORD lo = WORD(v);
  p[0] = BYTE(lo);
  p[1] = BYTE(lo >> 8);
  p[2] = BYTE(v >> 16);
}
