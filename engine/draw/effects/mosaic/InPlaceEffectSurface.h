// The in-place effects on one locked surface: mosaic and negation of a rectangle.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// Every step x step block of rc (null: the whole surface), cut to the surface, takes the
// pixel at its own top-left corner; the grid starts at the cut rectangle's corner. step must
// be positive. Types without a mosaic are left as they are.
void MosaicSurface(const SurfaceInfo* pInfo, int type, int step, const RECT* rc);

// Negates the colour of every pixel of rc (null: the whole surface), cut to the surface.
void FlushSurface(const SurfaceInfo* pInfo, int type, const RECT* rc);
