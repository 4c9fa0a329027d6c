// The colour-keyed copy between surface types: one loop per served (destination, source)
// pair, generated from one template, and the dispatcher that picks it. It never blends.
#pragma once

#include "engine/draw/ClipBlt.h"
#include "engine/draw/TileBltLoop.h"
#include "engine/draw/SurfaceInfo.h"

// A complete keyed blit over locked planes: source pixels equal to `key` (the source's key
// value in its own type) are skipped, the others converted. 1 when clipping left nothing,
// else 0.
template <int D, int S>
int TransparentBltLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, int x, int y,
                       const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

using TransparentBltLoopFn = int (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, int x, int y,
                                     const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The loop of a pair, or null when the pair is not served.
TransparentBltLoopFn GetTransparentBltLoop(int dstType, int srcType);

// The keyed blit over two locked planes: 0 drawn (also when clipping leaves nothing, and for a
// same-type pair without a loop: types 1, 2, 9), 2 when the pair is not served.
int BltTransparentSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                          int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The keyed copy of a batch of unstretched tiles, or null when the pair is not served.
TileBltLoopFn GetTransparentTileLoop(int dstType, int srcType);
