// The three polygon families over two locked surfaces: the pair of surface types picks the
// rasteriser instance, which runs with the family's pixel operation.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

enum class PolygonFamily {
  Key,       // the plane's PolygonBlt: keyed copies and alpha blends onto opaque partners
  BlendKey,  // PolygonBlendBlt: keyed blend by a ratio
  Add,       // PolygonAddBlt: saturating add weakened by a ratio
};

// 0 drawn (also when nothing is covered, and for two surfaces of one type that the family
// does not serve), 2 for two different types that it does not serve. key: the source's key
// value (Key and BlendKey); ratio: its low byte counts (BlendKey and Add).
int PolygonSurface(PolygonFamily family, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                   DWORD key, int ratio, const POINT* srcPoints, const POINT* dstPoints, const RECT* pClip,
                   int edgeFlag, int count);

class CFastPlane;

// The whole operation on two planes: locks dst then src, reads the source's key, runs the
// family on the pair, unlocks src then dst. 1 when there is no source or a lock fails.
int PolygonPlaneBlt(PolygonFamily family, CFastPlane* dst, CFastPlane* src, int ratio, const POINT* srcPoints,
                    const POINT* dstPoints, const RECT* pClip, int edgeFlag, int count);
