// Per-call constants of the keyed single-ratio blend: source pixels equal to the key leave
// the destination as it is.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/blend/BlendPixels.h"
#include "engine/draw/effects/blend/Rows32.h"

struct KeyRatioFunctor {
  DWORD key;  // pixel value of the source's type
  int ratio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    RatioStep<D, S>(d, s, ratio);
  }

  // The 32-bit pairs four pixels at a time (the pixels done; 0 in the plain form).
  template <int D, int S>
  int RowForm(BYTE* d, const BYTE* s, int n) const {
    if constexpr (kRows32Pair<D, S>) {
      const Rows32* rows = GetRows32();
      if (!rows) return 0;
      if constexpr (PixelFormat<S>::kAlpha == PixelAlpha::A8)
        return rows->ratioAlphaKey(d, s, n, ratio, kTopAfterBlend<D>, key, kKeyMask32<S>);
      else return rows->ratioKey(d, s, n, ratio, kTopAfterBlend<D>, key, kKeyMask32<S>);
    } else {
      return 0;
    }
  }
};
