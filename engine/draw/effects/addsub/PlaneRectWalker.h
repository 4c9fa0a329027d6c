// The walk of the in-place effects: every row of a rectangle of one plane, cut to the plane.
#pragma once

#include "engine/draw/ClipRectToPlane.h"
#include "engine/draw/SurfaceInfo.h"

#include <cstddef>

// Calls k.Row(first pixel, pixel count) for each row of rc (null: the whole plane) cut to the
// plane, top to bottom; nothing when the cut rectangle is empty.
template <class K>
inline void WalkPlaneRect(const SurfaceInfo& info, const RECT* rc, const K& k) {
  RECT r;
  ClipRectToPlane(&info.rcRect, &r, rc);
  if (IsRectEmptyOrInverted(r)) return;
  const ptrdiff_t pitch = info.lPitch;
  BYTE* p = info.pSurface + ptrdiff_t(r.top) * pitch + ptrdiff_t(r.left) * K::kBytes;
  for (int y = r.top; y < r.bottom; ++y, p += pitch) k.Row(p, r.right - r.left);
}
