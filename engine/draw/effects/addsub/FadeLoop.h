// The in-place brightness fade of one plane, by surface type.
#pragma once

#include "engine/draw/SurfaceInfo.h"

// Multiplies every colour channel of rc (null: the whole plane, cut to the plane) by level / 255
// (the low byte of level) through the lookup tables: RGB565 in eight steps, RGB555 in sixteen,
// the other types in 256. Types 7 and 8 get byte 3 = 0, 12 and 13 byte 3 = 255; 10 and 11 keep
// bytes 2 and 3. Types without a fade (1, 2, 9) are left as they are. Returns 0.
int FadeLoop(const SurfaceInfo* pInfo, int type, int level, const RECT* rc);
