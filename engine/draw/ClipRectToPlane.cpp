/*
 * Intersects edge by edge: {-5,0,50,10} cut to plane {0,0,32,32} gives {0,0,32,10}.
 */
#include "engine/draw/ClipRectToPlane.h"

#include <algorithm>

RECT* ClipRectToPlane(const RECT* plane, RECT* out, const RECT* in) {
  // Copied first, so out may be the same RECT as in.
  const RECT src = in ? *in : *plane;
  out->left = std::max(src.left, plane->left);
  out->top = std::max(src.top, plane->top);
  out->right = std::min(src.right, plane->right);
  out->bottom = std::min(src.bottom, plane->bottom);
  return out;
}
