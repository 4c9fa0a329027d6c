// Import of 32-bit 0xAARRGGBB pictures (a 32-bit software plane's pixels, or a type-12 plane's)
// into every surface type. The callers lock and unlock the planes.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// Into RGB555A4 (the 555 word and alpha >> 4; byte 3 kept) and into ABGR8888 (bytes R, G, B, A).
// Each clips with ClipBlt: 1 when nothing is left to draw, 0 after drawing.
int ConvertARGBToRGB555A4(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y,
                          const RECT* pSrcRect = nullptr, const int* pDstSize = nullptr,
                          const RECT* pClip = nullptr);
int ConvertARGBToABGR(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y,
                      const RECT* pSrcRect = nullptr, const int* pDstSize = nullptr,
                      const RECT* pClip = nullptr);

// The whole import over locked planes. srcHasAlpha: the alpha types take the source's alpha;
// without it they become opaque. Type 7 takes the whole pixel either way. Types 1, 2 and 9
// get nothing. Returns 1 when something was drawn, 0 otherwise.
int ImportARGB32Surface(const SurfaceInfo* pSrc, bool srcHasAlpha, const SurfaceInfo* pDst, int dstType, int x,
                        int y, const RECT* pSrcRect = nullptr, const int* pDstSize = nullptr,
                        const RECT* pClip = nullptr);
