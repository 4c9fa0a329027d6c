// Filling a rectangle of a plane's pixels with its fill value.
#pragma once

#include "engine/draw/SurfaceInfo.h"

// Writes the fill value (a pixel value of `type`) into every pixel of rc (null: the whole
// plane) cut to the plane. Alpha types get alpha 0 (fully transparent in the fill colour);
// byte 3 of the 16-bit alpha types is left alone. Types without a fill rule (1, 2, 9) are
// left unchanged.
void ClearSurface(const SurfaceInfo* pInfo, int type, DWORD fill, const RECT* rc);
