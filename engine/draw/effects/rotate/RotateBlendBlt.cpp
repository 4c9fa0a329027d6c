/*
 * Translucent rotate-and-zoom and polygon blits onto the sprite draw target. RotateBlendBlt turns
 * its rectangle into a four-point polygon and hands it to PolygonBlendBlt, which runs the keyed
 * blend family on g_lpDrawTarget.
 */
#include "engine/draw/effects/rotate/RotateBlendBlt.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/rotate/PolygonSurface.h"
#include "engine/draw/effects/rotate/RotateQuad.h"
#include "engine/draw/effects/shape/DrawTarget.h"

int RotateBlendBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor, const RECT* srcRect,
                   const RECT* clip) {
  // Checked here because MakeRotateQuad reads the source's size first.
  if (!src) return eBlt_LockFailed;
  RotateQuad q;
  if (!MakeRotateQuad(src, srcRect, x, y, angle, zoom, anchor, q)) return eBlt_OK;
  return PolygonBlendBlt(src, q.src, q.dst, ratio, clip, 0, 4);
}

int PolygonBlendBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
                    int edgeFlag, int count) {
  return PolygonPlaneBlt(PolygonFamily::BlendKey, g_lpDrawTarget, src, ratio, srcPoints, dstPoints, clip, edgeFlag,
                         count);
}
