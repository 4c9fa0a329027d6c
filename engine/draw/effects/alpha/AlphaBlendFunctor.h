// The alpha blend has no per-call constants: every source pixel carries its own weight.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"

struct AlphaBlendFunctor {
  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    AlphaStep<D, S>(d, s);
  }
};
