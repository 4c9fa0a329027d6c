// The opaque copy between surface types: one loop per served (destination, source) pair,
// generated from one template, and the dispatcher that picks it.
#pragma once

#include "engine/draw/BltKernels.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/ClipBlt.h"
#include "engine/draw/TileBltLoop.h"
#include "engine/draw/SurfaceInfo.h"

// A complete opaque blit over locked planes: clips with ClipBlt and converts every pixel of
// the clipped destination. Returns 1 when clipping left nothing, 0 after drawing.
template <int D, int S>
int OpaqueBltLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y, const RECT* pSrcRect,
                  const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, OpaqueKernel<D, S>{});
  return 0;
}

using OpaqueBltLoopFn = int (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y,
                                const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The loop of a pair, or null when the pair is not served.
OpaqueBltLoopFn GetOpaqueBltLoop(int dstType, int srcType);

// True for the source types that have opaque conversions (3 to 8 and 10 to 13).
bool IsOpaqueBltSource(int srcType);

// The opaque blit over two locked planes: 0 drawn (also when clipping leaves nothing, and for
// a source type without conversions), 2 when the destination type is not served for the
// source type. Draws nothing when either plane has no pixels.
int BltOpaqueSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x, int y,
                     const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The opaque copy of a batch of unstretched tiles, or null when the pair is not served.
TileBltLoopFn GetOpaqueTileLoop(int dstType, int srcType);
