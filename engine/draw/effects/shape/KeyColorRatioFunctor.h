// Per-call constants of the shape blend: wherever the sprite's pixel is not its key, the
// target pixel moves toward one constant colour by the ratio, by the target type's own
// single-ratio step with the colour in the place of the source pixel.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/effects/blend/BlendPixels.h"

struct KeyColorRatioFunctor {
  DWORD key;       // pixel value of the sprite's type
  DWORD colour;    // pixel value of the target's type
  BYTE ratio;      // weight of the colour
  BYTE pixel[4];   // the colour laid out as a pixel of the target's type

  // The 16-bit alpha types take the colour word with alpha 15.
  KeyColorRatioFunctor& Init(DWORD k, DWORD c, int r, bool alpha4) {
    key = k;
    colour = c;
    ratio = BYTE(r);
    StorePixel32Value(pixel, c);
    if (alpha4) pixel[2] = 15;
    return *this;
  }

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    RatioStep<D, D>(d, pixel, ratio);
  }
};
