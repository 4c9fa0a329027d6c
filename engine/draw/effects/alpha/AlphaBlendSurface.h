// The alpha blend over two locked surfaces: each source pixel weighted by its own alpha.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// 0 drawn (also when clipping leaves nothing), 2 when the pair is not served: only alpha
// sources onto their opaque partners and onto their own type are.
int AlphaBlendSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x, int y,
                      const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The same over a batch of unstretched tiles (see CAbstractPlane::BltTiles): every tile as
// its own call would draw it; nothing for a pair that is not served.
void AlphaBlendTiles(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                      const BltTile* tiles, int count, const RECT* pClip);
