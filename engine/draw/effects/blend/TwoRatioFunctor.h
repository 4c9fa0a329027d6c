// Per-call constants of the unkeyed two-ratio blend.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"

struct TwoRatioFunctor {
  int srcRatio;  // 0..255
  int dstRatio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    TwoRatioStep<D, S>(d, s, srcRatio, dstRatio);
  }
};
