// The constant-ratio and two-ratio blends over two locked surfaces, and the pairs they serve.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

enum class RatioBlendKind {
  Plain,  // RatioBlend: same types and alpha sources onto their opaque partners
  Key,    // RatioBlendKey: the same pairs, skipping the source's key pixels
  Alpha,  // AlphaRatioBlend: alpha sources onto their opaque partners only
};

// 0 drawn (also when clipping leaves nothing, and for same-type pairs without a loop under
// Plain and Key), 2 when the pair is not served. The ratio's low 8 bits count.
int RatioBlendSurface(RatioBlendKind kind, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc,
                      int srcType, DWORD key, int ratio, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                      const RECT* pClip);

// The two-ratio blend: 0 drawn (also for same-type pairs without a loop), 2 when the pair is
// not served. Only the low 8 bits of each ratio count.
int TwoRatioBlendSurface(bool keyed, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                         DWORD key, DWORD srcRatio, DWORD dstRatio, int x, int y, const RECT* pSrcRect,
                         const int* pDstSize, const RECT* pClip);

// The alpha-ratio blend (RatioBlendKind::Alpha) over a batch of unstretched tiles (see
// CAbstractPlane::BltTiles): every tile as its own call would draw it; nothing for a pair
// that is not served.
void AlphaRatioBlendTiles(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int ratio,
                           const BltTile* tiles, int count, const RECT* pClip);
