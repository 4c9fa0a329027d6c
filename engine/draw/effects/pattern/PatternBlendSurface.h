// The pattern blend over two locked surfaces.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// 0 drawn (also for same-type pairs without a loop, the alpha types among them), 1 for a pair
// of different types that is not served and for a missing pattern.
int PatternBlendSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                        const BYTE* pattern, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                        const RECT* pClip);
