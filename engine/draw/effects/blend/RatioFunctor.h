// Per-call constants of the unkeyed single-ratio blends.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"

struct RatioFunctor {
  int ratio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    RatioStep<D, S>(d, s, ratio);
  }
};
