// Per-call constants of the shape fill: wherever the sprite's pixel is not its key, the
// target pixel takes one constant pixel value of its own type.
#pragma once

#include "engine/draw/PixelConvert.h"

#include <cstring>

struct KeyColorFunctor {
  DWORD key;     // pixel value of the sprite's type
  DWORD colour;  // pixel value of the target's type

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if (IsKeyPixel<S>(s, key)) return;
    using FD = PixelFormat<D>;
    if constexpr (FD::kAlpha == PixelAlpha::A4) {
      StorePixel16(d, WORD(colour));
      d[2] = 15;
    } else if constexpr (FD::kBytes == 3) {
      StorePixel24(d, colour);
    } else {
      StorePixelValue<D>(d, PixelValue<D>(colour));
    }
  }
};
