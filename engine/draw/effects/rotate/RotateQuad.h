// The quadrilateral of the rotate-and-zoom blits: a source rectangle zoomed, turned about a
// pivot and placed, as the four destination corners and the four source pixels they carry.
#pragma once

#include "platform/win32types.h"

class CFastPlane;

struct RotateQuad {
  POINT src[4];  // (left, top), (right - 1, top), (right - 1, bottom - 1), (left, bottom - 1)
  POINT dst[4];  // the zoomed box's corners in the same order, turned about the pivot
};

// Fills q for src's rectangle srcRect (null: the whole plane) placed with its unturned
// top-left corner at (x, y). angle: 512 steps per turn, clockwise on the screen; zoom: 16.16;
// anchor: a RotateAnchor code (codes outside 0..4 pivot on the centre). A rectangle reaching
// outside the source plane is cut to it. False when there is nothing to draw: zoom 0, an
// empty zoomed size or an empty source rectangle.
bool MakeRotateQuad(CFastPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom, int anchor,
                    RotateQuad& q);
