// The colour-only copy between planes of one alpha type: the destination keeps its alpha.
#pragma once

#include "engine/draw/PixelFormat.h"

#include <cstring>

struct CopyColorFunctor {
  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    // The colour word of the 16-bit alpha types, the three colour bytes of the 32-bit ones.
    std::memcpy(d, s, PixelFormat<D>::kWord ? 2 : 3);
  }
};
