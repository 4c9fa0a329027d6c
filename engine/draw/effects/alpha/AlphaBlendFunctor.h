// The alpha blend has no per-call constants: every source pixel carries its own weight.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"
#include "engine/draw/effects/blend/Rows32.h"

struct AlphaBlendFunctor {
  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    AlphaStep<D, S>(d, s);
  }

  // An ARGB source onto its opaque 32-bit partner is the ratio step at full ratio: weight
  // floor(a * 255 / 255) = a, byte 3 zero, both ends included (the alpha types composite).
  template <int D, int S>
  int RowForm(BYTE* d, const BYTE* s, int n) const {
    if constexpr (kRows32Pair<D, S> && PixelFormat<D>::kAlpha == PixelAlpha::None) {
      const Rows32* rows = GetRows32();
      return rows ? rows->ratioAlpha(d, s, n, 255, 0) : 0;
    } else {
      return 0;
    }
  }
};
