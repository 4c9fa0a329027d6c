// The two-plane add and subtract blits over locked planes: one loop per served pair of
// surface types and family, generated from AddSubKernel, and the dispatch that picks it.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "engine/draw/effects/addsub/AddSubKernel.h"

class CFastPlane;

using AddSubBltLoopFn = int (*)(const SurfaceInfo* pDst, const SurfaceInfo* pSrc, DWORD key, unsigned ratio, int x,
                                int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// The loop of a pair in a family, or null when the pair is not served. Served: every
// same-type pair of 3 to 8 and 10 to 13, and an alpha source onto its opaque partner (3 <- 10,
// 4 <- 11, 5 and 7 <- 12, 6 and 8 <- 13).
template <AddSubFamily F>
AddSubBltLoopFn GetAddSubBltLoop(int dstType, int srcType);

// The whole two-plane operation on dst with src: locks dst then src, reads the source's key
// for a keyed family, runs the pair's loop, unlocks src then dst. Returns 0 done (also when
// nothing is left after clipping, and for two planes of an equal type without a loop), 1 when
// a lock fails or there is no source, 2 for an unserved pair. ratio: its low byte (the
// ratio families only; the callers hand 255 to the unweakened slots before this).
template <AddSubFamily F>
int RunAddSubBlt(CFastPlane* dst, CFastPlane* src, int x, int y, int ratio, const RECT* pSrcRect,
                 const int* pDstSize, const RECT* pClip);
