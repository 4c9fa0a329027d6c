// The rule-image alpha and the colour-only copy over two locked surfaces.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// Writes the destination's alpha from the ramp at the source pixel's blue. Pairs that are not
// served draw nothing; the result is always 0.
int RuleAlphaSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, const BYTE* ramp,
                     int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// Copies the source's colour and keeps the destination's alpha: 0 done, 2 the types differ,
// 3 the common type is not an alpha type.
int CopyColorKeepAlphaSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x,
                              int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);
