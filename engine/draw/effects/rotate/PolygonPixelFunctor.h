// The per-pixel hook of the polygon rasteriser, one per pair of surface types and pixel
// operation, and the pixel operations of the three polygon families. An operation holds the
// per-call constants (key, ratio) and offers
//
//   template <int D, int S> void Apply(BYTE* d, const BYTE* s) const;
//
// for each pair of surface types it serves.
#pragma once

#include "engine/draw/PixelConvert.h"
#include "engine/draw/PixelFormat.h"
#include "engine/draw/effects/addsub/AddSubKernel.h"
#include "engine/draw/effects/blend/BlendPixels.h"
#include "engine/draw/effects/blend/KeyRatioFunctor.h"

template <int D, int S, class Op>
struct PolygonPixelFunctor {
  static constexpr int kDstBytes = PixelFormat<D>::kBytes;
  static constexpr int kSrcBytes = PixelFormat<S>::kBytes;
  Op op;

  void operator()(BYTE* d, const BYTE* s) const { op.template Apply<D, S>(d, s); }
};

// The plane's own polygon blit: a keyed copy between planes of one type and from an opaque
// plane into its alpha partner (alpha full), and an unkeyed blend of an alpha plane onto its
// opaque partner by the source's own alpha.
struct PolygonKeyOp {
  DWORD key;  // pixel value of the source's type

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    if constexpr (D != S && PixelFormat<S>::kAlpha != PixelAlpha::None) {
      AlphaStep<D, S>(d, s);
    } else {
      if (IsKeyPixel<S>(s, key)) return;
      ConvertPixel<D, S>(d, s);
    }
  }
};

// The translucent polygon blit: source pixels other than the key move the destination toward
// them by the ratio (weighted by the source's alpha where it has one).
using PolygonBlendKeyOp = KeyRatioFunctor;

// The additive polygon blit: every source pixel, weakened by the ratio (and by its alpha
// where it meets an opaque partner), added with saturation. No key.
struct PolygonAddOp {
  unsigned ratio;  // 0..255

  template <int D, int S>
  void Apply(BYTE* d, const BYTE* s) const {
    AddSubKernel<D, S, kAddRatioFamily>{0, ratio}.Pixel(d, s);
  }
};
