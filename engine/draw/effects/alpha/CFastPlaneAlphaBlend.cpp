// The surface plane's alpha blend slot.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"

int CFastPlane::AlphaBlend(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                           const RECT* clip) {
  // The lock object lives until return, so the blend runs while it holds; a failed lock returns
  // eBlt_LockFailed before any pixel is touched.
  TwoPlaneLock lock(this, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  return AlphaBlendSurface(GetSurfaceInfo(), GetSurfaceType(), src->GetSurfaceInfo(), src->GetSurfaceType(), x, y,
                           srcRect, dstSize, clip);
}
