// Additive rotate-and-zoom and polygon blits onto the sprite draw target (g_lpDrawTarget):
// each covered pixel gets its source pixel, weakened by a ratio, added with saturation. No
// colour key.
#pragma once

#include "platform/win32types.h"

class CFastPlane;

// ratio: its low byte counts; angle: 512 steps per turn, clockwise on the screen; zoom:
// 16.16; anchor: a RotateAnchor code. Returns 0 drawn (or nothing to draw), 1 no target, no
// source or a failed lock, 2 a pair of surface types that is not served.
int RotateAddBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor,
                 const RECT* srcRect = nullptr, const RECT* clip = nullptr);

// Maps the source polygon onto the destination polygon (count points each, convex).
int PolygonAddBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
                  int edgeFlag, int count);
