// Adding or subtracting one constant colour to every pixel of a rectangle of one plane.
#pragma once

#include "engine/draw/SurfaceInfo.h"

// Combines the colour 0x00BBGGRR (its top byte goes to byte 3 of 32-bit pixels) with every
// pixel of rc (null: the whole plane, cut to the plane) by saturating add, or subtract when
// sub. Serves types 3 to 8; other types are left as they are. Returns 0.
int ColorAddSubLoop(const SurfaceInfo* pInfo, int type, DWORD colour, bool sub, const RECT* rc);
