// Per-call constants of the shape blend: wherever the sprite's pixel is not its key, the
// target pixel moves toward one constant colour by the ratio, by the target type's own
// single-ratio step with the colour in the place of the source pixel.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/blend/BlendPixels.h"

struct KeyColorRatioFunctor {
  DWORD key;     // pixel value of the sprite's type
  DWORD colour;  // pixel value of the target's type
  BYTE ratio;    // weight of the colour

  KeyColorRatioFunctor& Init(DWORD k, DWORD c, int r) {
    key = k;
    colour = c;
    ratio = BYTE(r);
    return *this;
  }

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    BYTE pixel[4];
    StorePixel32Value(pixel, colour);
    // The 16-bit alpha types blend toward the colour word as an opaque pixel.
    if constexpr (PixelFormat<D>::kAlpha == PixelAlpha::A4) pixel[2] = 15;
    RatioStep<D, D>(d, pixel, ratio);
  }
};
