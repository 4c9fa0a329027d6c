// The one per-pixel kernel of the two-plane add and subtract blits, for WalkBlt. The family
// (add or subtract, with or without colour key, at full strength or weakened by a ratio) is a
// template parameter; the pair of surface types picks the source term and the saturating
// operation at compile time.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/addsub/SaturatingArithmetic.h"
#include "engine/draw/effects/blend/Rows32.h"

#include <cstring>

struct AddSubFamily {
  bool bSub;    // subtract instead of add
  bool bKeyed;  // skip source pixels equal to the source's key
  bool bRatio;  // weaken the source by the ratio first
};

inline constexpr AddSubFamily kAddFamily{false, false, false};
inline constexpr AddSubFamily kSubFamily{true, false, false};
inline constexpr AddSubFamily kAddKeyFamily{false, true, false};
inline constexpr AddSubFamily kSubKeyFamily{true, true, false};
inline constexpr AddSubFamily kAddRatioFamily{false, false, true};
inline constexpr AddSubFamily kSubRatioFamily{true, false, true};
inline constexpr AddSubFamily kAddRatioKeyFamily{false, true, true};
inline constexpr AddSubFamily kSubRatioKeyFamily{true, true, true};

template <int D, int S, AddSubFamily F>
struct AddSubKernel {
  using FD = PixelFormat<D>;
  using FS = PixelFormat<S>;
  static constexpr int kDstBytes = FD::kBytes;
  static constexpr int kSrcBytes = FS::kBytes;
  // Same-type RGB565/RGB555 rows without a key go two pixels per 32-bit word.
  static constexpr bool kPairs = !F.bKeyed && D == S && kDstBytes == 2;

  DWORD key;
  unsigned ratio;  // 0..254 for the ratio families

  // The source pixel as the term the destination is combined with, in the destination's
  // layout (a colour word for 16-bit destinations, colour bytes otherwise).
  DWORD Term(PixelValue<S> sv) const {
    const DWORD s = sv;
    if constexpr (FS::kLayout == PixelLayout::Word565 && FD::kAlpha == PixelAlpha::None) {
      if constexpr (FS::kAlpha == PixelAlpha::None) {  // 3 <- 3
        return F.bRatio ? Level565Table[(ratio >> 5) * 2][s] : s;
      } else {  // 3 <- 10
        WORD w = WORD(s);
        if constexpr (F.bRatio) Scale565(w, ratio);
        return Level565Table[(s >> 16) & 14][w];
      }
    } else if constexpr (FS::kLayout == PixelLayout::Word555 && FD::kAlpha == PixelAlpha::None) {
      if constexpr (FS::kAlpha == PixelAlpha::None) {  // 4 <- 4
        // Bit 15 is no colour; left in, the packed arithmetic would carry it into the next pixel.
        return F.bRatio ? Level555Table[ratio >> 4][s] : (s & 0x7FFF);
      } else {  // 4 <- 11
        WORD w = WORD(s);
        if constexpr (F.bRatio) Scale555(w, ratio);
        return Level555Table[(s >> 16) & 15][w];
      }
    } else if constexpr (FD::kLayout == PixelLayout::Word565) {  // 10 <- 10
      WORD w = WORD(s);
      if constexpr (F.bRatio) Scale565(w, ratio);
      return w;
    } else if constexpr (FD::kLayout == PixelLayout::Word555) {  // 11 <- 11
      WORD w = WORD(s);
      if constexpr (F.bRatio) Scale555(w, ratio);
      return w;
    } else if constexpr (FS::kAlpha == PixelAlpha::A8 && FD::kAlpha == PixelAlpha::None) {
      // 24/32-bit <- 12/13: the ratio first, then the source's own alpha.
      const DWORD c = F.bRatio ? ScaleBytes(s, ratio) : (s & 0xFFFFFF);
      return ScaleBytes(c, s >> 24);
    } else if constexpr (FD::kBytes == 4 && FD::kAlpha == PixelAlpha::None) {
      // 7 <- 7, 8 <- 8: at full strength byte 3 takes part; weakened it is 0.
      return F.bRatio ? ScaleBytes(s, ratio) : s;
    } else {  // 5 <- 5, 6 <- 6, 12 <- 12, 13 <- 13
      return F.bRatio ? ScaleBytes(s, ratio) : (s & 0xFFFFFF);
    }
  }

  // d = d (+ or -) term, saturating, in the destination's own rule.
  void Combine(PixelValue<D>& dv, DWORD t) const {
    if constexpr (D == eSurface_RGB565) {
      WORD w = dv;
      if constexpr (F.bSub) SubSat565(w, WORD(t)); else AddSat565(w, WORD(t));
      dv = w;
    } else if constexpr (D == eSurface_RGB555) {
      WORD w = WORD(dv & 0x7FFF);
      if constexpr (F.bSub) SubSat555(w, WORD(t)); else AddSat555(w, WORD(t));
      dv = w;
    } else if constexpr (FD::kBytes == 3) {
      if constexpr (F.bSub) SubSat24(dv, t); else AddSat24(dv, t);
    } else if constexpr (D == eSurface_XRGB8888 || D == eSurface_XBGR8888) {
      if constexpr (!F.bSub) AddSat32(dv, t);
      else if constexpr (D == eSurface_XBGR8888 && S == eSurface_ABGR8888) SubSat32Bytewise(dv, t);
      else SubSat32(dv, t);
    } else if constexpr (D == eSurface_RGB565A4) {
      if constexpr (F.bSub) SubSatA565(dv, t); else AddSatA565(dv, t);
    } else if constexpr (D == eSurface_RGB555A4) {
      if constexpr (F.bSub) SubSatA555(dv, t); else AddSatA555(dv, t);
    } else if constexpr (D == eSurface_ARGB8888) {
      if constexpr (F.bSub) SubSatARGB32(dv, t); else AddSatARGB32(dv, t);
    } else {
      static_assert(D == eSurface_ABGR8888);
      if constexpr (F.bSub) SubSatABGR32(dv, t); else AddSatABGR32(dv, t);
    }
  }

  void Pixel(BYTE* d, const BYTE* s) const {
    const PixelValue<S> sv = LoadPixelValue<S>(s);
    if constexpr (F.bKeyed) {
      if (IsKeyValue<S>(sv, key)) return;
    }
    PixelValue<D> dv = LoadPixelValue<D>(d);
    Combine(dv, Term(sv));
    if constexpr (FD::kBytes == 3) Store24(d, dv);
    else StorePixelValue<D>(d, dv);
  }

  // The unkeyed 32-bit pairs four or eight pixels at a time (the pixels done; 0 in the plain
  // form). At full strength a term is the ratio-255 term: floor(s * 255 / 255) = s.
  int RowForm(BYTE* d, const BYTE* s, int n) const {
    if constexpr (!F.bKeyed && kRows32Pair<D, S>) {
      const Rows32* rows = GetRows32();
      if (!rows) return 0;
      // Byte 3: the alpha types become opaque; the others keep theirs (a weakened term's byte 3
      // is 0), except the bytewise subtract of an ABGR source from XBGR, which clears it.
      constexpr bool kAlphaTerm = FS::kAlpha == PixelAlpha::A8 && FD::kAlpha == PixelAlpha::None;
      constexpr int kTop = FD::kAlpha == PixelAlpha::A8                               ? 255
                           : (F.bSub && D == eSurface_XBGR8888 && S == eSurface_ABGR8888) ? 0
                                                                                          : -1;
      const int r = F.bRatio ? int(ratio) : 255;
      if constexpr (kAlphaTerm) {
        return F.bSub ? rows->subRatioAlpha(d, s, n, r, kTop) : rows->addRatioAlpha(d, s, n, r, kTop);
      } else if constexpr (!F.bRatio && FD::kAlpha == PixelAlpha::None) {
        // The whole source pixel is the term: byte 3 takes part, modulo 256.
        return F.bSub ? rows->subFull(d, s, n) : rows->addFull(d, s, n);
      } else {
        return F.bSub ? rows->subRatio(d, s, n, r, kTop) : rows->addRatio(d, s, n, r, kTop);
      }
    } else {
      return 0;
    }
  }

  void Row(BYTE* d, const BYTE* s, int n) const {
    int i = RowForm(d, s, n);
    if constexpr (kPairs) {
      // A lone first pixel where the row starts in the middle of a word, then pixel pairs.
      if ((reinterpret_cast<uintptr_t>(d) & 2) && n > 0) {
        Pixel(d, s);
        i = 1;
      }
      // Eight pixels as four words, their terms formed before any store, then single words.
      auto pairTerm = [this](DWORD sw) {
        if constexpr (F.bRatio) sw = DWORD(Term(WORD(sw))) | (DWORD(Term(WORD(sw >> 16))) << 16);
        if constexpr (D == eSurface_RGB555) sw &= 0x7FFF7FFF;
        return sw;
      };
      auto pairStore = [](BYTE* p, DWORD sw) {
        DWORD dw;
        std::memcpy(&dw, p, 4);
        if constexpr (D == eSurface_RGB565) {
          if constexpr (F.bSub) SubSat565x2(dw, sw); else AddSat565x2(dw, sw);
        } else {
          dw &= 0x7FFF7FFF;
          if constexpr (F.bSub) SubSat555x2(dw, sw); else AddSat555x2(dw, sw);
        }
        std::memcpy(p, &dw, 4);
      };
      for (; i + 8 <= n; i += 8) {
        DWORD t[4];
        for (int k = 0; k < 4; ++k) {
          std::memcpy(&t[k], s + 2 * i + 4 * k, 4);
          t[k] = pairTerm(t[k]);
        }
        for (int k = 0; k < 4; ++k) pairStore(d + 2 * i + 4 * k, t[k]);
      }
      for (; i + 2 <= n; i += 2) {
        DWORD sw;
        std::memcpy(&sw, s + 2 * i, 4);
        pairStore(d + 2 * i, pairTerm(sw));
      }
    }
    // Groups of eight, then the rest; the grouping never changes a result. A group forms its
    // eight terms before it stores anything, so that the table lookups need not wait for the
    // stores (a byte store may alias the tables as far as the compiler knows).
    for (; i + 8 <= n; i += 8) {
      DWORD t[8];
      bool skip[8];
      for (int k = 0; k < 8; ++k) {
        const PixelValue<S> sv = LoadPixelValue<S>(s + (i + k) * kSrcBytes);
        skip[k] = F.bKeyed && IsKeyValue<S>(sv, key);
        t[k] = Term(sv);
      }
      for (int k = 0; k < 8; ++k) {
        if (skip[k]) continue;
        BYTE* const dp = d + (i + k) * kDstBytes;
        PixelValue<D> dv = LoadPixelValue<D>(dp);
        Combine(dv, t[k]);
        if constexpr (FD::kBytes == 3) Store24(dp, dv);
        else StorePixelValue<D>(dp, dv);
      }
    }
    for (; i < n; ++i) Pixel(d + i * kDstBytes, s + i * kSrcBytes);
  }
};
