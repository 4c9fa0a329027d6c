// Cuts a rectangle to a plane's size rectangle for the in-place effects.
#pragma once

#include "platform/win32types.h"

// out = in (the plane's rectangle when in is null) intersected with the plane's rectangle. An
// empty result (left not below right, or top not below bottom) is returned as it is; the
// caller tests it. Returns out.
RECT* ClipRectToPlane(const RECT* plane, RECT* out, const RECT* in);

inline bool IsRectEmptyOrInverted(const RECT& rc) { return rc.left >= rc.right || rc.top >= rc.bottom; }
