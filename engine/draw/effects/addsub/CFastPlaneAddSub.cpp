// The surface plane's add, subtract and fade slots.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/addsub/AddSubBltLoop.h"
#include "engine/draw/effects/addsub/ColorAddSubLoop.h"
#include "engine/draw/effects/addsub/FadeLoop.h"

// The ratio 255 is masked and passed on, but the unweakened kernels never read it. For them only
// the key test, or its absence, matters.
int CFastPlane::AddBltKey(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return RunAddSubBlt<kAddKeyFamily>(this, src, x, y, 255, srcRect, dstSize, clip);
}

int CFastPlane::AddBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return RunAddSubBlt<kAddFamily>(this, src, x, y, 255, srcRect, dstSize, clip);
}

int CFastPlane::SubBltKey(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return RunAddSubBlt<kSubKeyFamily>(this, src, x, y, 255, srcRect, dstSize, clip);
}

int CFastPlane::SubBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return RunAddSubBlt<kSubFamily>(this, src, x, y, 255, srcRect, dstSize, clip);
}

// A full ratio goes to the unweakened twin through the virtual table, before anything is
// locked: only the low byte of the ratio counts.
int CFastPlane::AddRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                            const RECT* clip) {
  // Example: 255 and 0x1FF both go to AddBlt, while 256 has low byte 0 and runs the weakened
  // family with ratio 0.
  if ((ratio & 0xFF) == 0xFF) return AddBlt(src, x, y, srcRect, dstSize, clip);
  return RunAddSubBlt<kAddRatioFamily>(this, src, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::AddRatioBltKey(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                               const RECT* clip) {
  // The keyed twin is routed the same way: the redirect keeps the key test and only drops the
  // weakening.
  if ((ratio & 0xFF) == 0xFF) return AddBltKey(src, x, y, srcRect, dstSize, clip);
  return RunAddSubBlt<kAddRatioKeyFamily>(this, src, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::SubRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                            const RECT* clip) {
  // Same routing for subtract: a low byte of 255 means SubBlt, and any other value runs the
  // weakened loop with that low byte.
  if ((ratio & 0xFF) == 0xFF) return SubBlt(src, x, y, srcRect, dstSize, clip);
  return RunAddSubBlt<kSubRatioFamily>(this, src, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::SubRatioBltKey(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                               const RECT* clip) {
  if ((ratio & 0xFF) == 0xFF) return SubBltKey(src, x, y, srcRect, dstSize, clip);
  return RunAddSubBlt<kSubRatioKeyFamily>(this, src, x, y, ratio, srcRect, dstSize, clip);
}

// Only this plane is locked, and the loop cuts the rectangle to the plane. The result is eBlt_OK
// even for a surface type the loop leaves untouched.
int CFastPlane::AddColorBlt(COLORREF colour, const RECT* rc) {
  if (Lock() != 0) return eBlt_LockFailed;
  ColorAddSubLoop(GetSurfaceInfo(), GetSurfaceType(), colour, false, rc);
  Unlock();
  return eBlt_OK;
}

// Identical to AddColorBlt except that the loop is told to subtract.
int CFastPlane::SubColorBlt(COLORREF colour, const RECT* rc) {
  if (Lock() != 0) return eBlt_LockFailed;
  ColorAddSubLoop(GetSurfaceInfo(), GetSurfaceType(), colour, true, rc);
  Unlock();
  return eBlt_OK;
}

// The level is passed whole. FadeLoop keeps only its low byte, so 256 fades like 0.
int CFastPlane::FadeBlt(int level, const RECT* rc) {
  if (Lock() != 0) return eBlt_LockFailed;
  FadeLoop(GetSurfaceInfo(), GetSurfaceType(), level, rc);
  Unlock();
  return eBlt_OK;
}
