// Per-call constants of the unkeyed single-ratio blends.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"
#include "engine/draw/effects/blend/Rows32.h"

struct RatioFunctor {
  int ratio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    RatioStep<D, S>(d, s, ratio);
  }

  // The 32-bit pairs four pixels at a time (the pixels done; 0 in the plain form).
  template <int D, int S>
  int RowForm(BYTE* d, const BYTE* s, int n) const {
    if constexpr (kRows32Pair<D, S>) {
      const Rows32* rows = GetRows32();
      if (!rows) return 0;
      if constexpr (PixelFormat<S>::kAlpha == PixelAlpha::A8) return rows->ratioAlpha(d, s, n, ratio, kTopAfterBlend<D>);
      else return rows->ratio(d, s, n, ratio, kTopAfterBlend<D>);
    } else {
      return 0;
    }
  }
};
