// The surface plane's in-place mosaic and negation slots.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/mosaic/InPlaceEffectSurface.h"

int CFastPlane::MosaicBlt(int step, const RECT* rc) {
  // A block size below 1 would never advance.
  if (step <= 0) return 1;
  if (Lock() != 0) return 1;
  MosaicSurface(GetSurfaceInfo(), GetSurfaceType(), step, rc);
  Unlock();
  return 0;
}

int CFastPlane::FlushBlt(const RECT* rc) {
  if (Lock() != 0) return 1;
  FlushSurface(GetSurfaceInfo(), GetSurfaceType(), rc);
  Unlock();
  return 0;
}
