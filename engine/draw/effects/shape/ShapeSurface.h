// The sprite shape fill and shape blend over two locked surfaces of one type.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// 0 drawn (also for a common type without a loop), 2 when the types differ.
int FillShapeSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                     DWORD colour, int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);
int BlendShapeSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                      DWORD colour, int ratio, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                      const RECT* pClip);

// On g_lpDrawTarget: paint colour (a pixel value of the target's type) wherever src is not
// its colour key, or move those pixels toward it by ratio. 1 when there is no target or a
// lock fails.
int FillShapeBlt(class CFastPlane* src, int x, int y, DWORD colour, const RECT* srcRect = nullptr,
                 const int* dstSize = nullptr, const RECT* clip = nullptr);
int BlendShapeBlt(class CFastPlane* src, int x, int y, DWORD colour, int ratio, const RECT* srcRect = nullptr,
                  const int* dstSize = nullptr, const RECT* clip = nullptr);
