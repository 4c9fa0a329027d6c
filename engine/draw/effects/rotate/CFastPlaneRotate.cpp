// The surface plane's own polygon and rotate-and-zoom blits.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/rotate/PolygonSurface.h"
#include "engine/draw/effects/rotate/RotateQuad.h"

// Keyed polygon blit with this plane as the destination. The 255 ratio is passed along, but the
// Key family builds its operation from the key alone.
int CFastPlane::PolygonBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip,
                           BYTE edgeFlag, int count) {
  return PolygonPlaneBlt(PolygonFamily::Key, this, src, 255, srcPoints, dstPoints, clip, edgeFlag, count);
}

int CFastPlane::RotateBlt(CFastPlane* src, int x, int y, int angle, int zoom, int anchor, const RECT* srcRect,
                          const RECT* clip) {
  // Checked before the quad is built, because MakeRotateQuad reads the source's size.
  if (!src) return eBlt_LockFailed;
  RotateQuad q;
  // A quad with nothing to draw, such as zoom 0 or an empty rectangle, reports success.
  if (!MakeRotateQuad(src, srcRect, x, y, angle, zoom, anchor, q)) return eBlt_OK;
  return PolygonBlt(src, q.src, q.dst, clip, 0, 4);
}
