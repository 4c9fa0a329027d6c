// Per-call constants of the keyed two-ratio blend.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/blend/BlendPixels.h"

struct KeyTwoRatioFunctor {
  DWORD key;     // pixel value of the source's type
  int srcRatio;  // 0..255
  int dstRatio;  // 0..255

  KeyTwoRatioFunctor& Init(DWORD k, int rs, int rd) {
    key = k;
    srcRatio = rs;
    dstRatio = rd;
    return *this;
  }

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    TwoRatioStep<D, S>(d, s, srcRatio, dstRatio);
  }
};
