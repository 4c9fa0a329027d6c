// Per-call constants of the rule-image blit: the alpha ramp itself, indexed by the blue of
// the rule image's pixel. The destination's colour is neither read nor written.
#pragma once

#include "engine/draw/PixelFormat.h"

struct RampFunctor {
  BYTE ramp[256];

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    using FD = PixelFormat<D>;
    using FS = PixelFormat<S>;
    if constexpr (FD::kAlpha == PixelAlpha::A4) {
      // The blue field is the low 5 bits of the colour word, widened to 8 bits.
      d[2] = BYTE(ramp[(s[0] * 8) & 0xFF] >> 4);
    } else {
      d[3] = ramp[s[FS::kBlue]];
    }
  }
};
