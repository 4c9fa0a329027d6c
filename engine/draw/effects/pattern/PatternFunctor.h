// Per-call constants of the pattern blend: the caller's 16 x 16 weights, tiled over the
// source plane's own coordinates.
#pragma once

#include "engine/draw/effects/blend/BlendPixels.h"

struct PatternFunctor {
  const BYTE* pattern;  // 16 rows of 16 bytes

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s, int column, int row) const {
    RatioStep<D, S>(d, s, pattern[(row & 15) * 16 + (column & 15)]);
  }
};
