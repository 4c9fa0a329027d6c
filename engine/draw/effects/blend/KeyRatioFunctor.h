// Per-call constants of the keyed single-ratio blend: source pixels equal to the key leave
// the destination as it is.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/blend/BlendPixels.h"

struct KeyRatioFunctor {
  DWORD key;  // pixel value of the source's type
  int ratio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    RatioStep<D, S>(d, s, ratio);
  }
};
