// The surface plane's rule-image alpha, colour-only copy and null blit slots.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"
#include "engine/draw/effects/rule/MakeAlphaRamp.h"
#include "engine/draw/effects/rule/RuleAlphaSurface.h"

// Builds the alpha ramp from the four ramp arguments while both planes are locked. The
// destination's alpha is then written from the ramp at each rule pixel's blue.
int CFastPlane::RuleAlphaBlt(CFastPlane* src, int len, int end, int startValue, int endValue, int x, int y,
                             const RECT* srcRect, const int* dstSize, const RECT* clip) {
  TwoPlaneLock lock(this, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  // A stack buffer; RuleAlphaSurface copies it into its functor, so it need not outlive the call.
  BYTE ramp[256];
  MakeAlphaRamp(ramp, len, end, startValue, endValue);
  return RuleAlphaSurface(GetSurfaceInfo(), GetSurfaceType(), src->GetSurfaceInfo(), src->GetSurfaceType(), ramp,
                          x, y, srcRect, dstSize, clip);
}

int CFastPlane::CopyColorKeepAlpha(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                   const RECT* clip) {
  TwoPlaneLock lock(this, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  // The result is 2 when the types differ and 3 when the shared type has no alpha.
  return CopyColorKeepAlphaSurface(GetSurfaceInfo(), GetSurfaceType(), src->GetSurfaceInfo(), src->GetSurfaceType(),
                                   x, y, srcRect, dstSize, clip);
}

// Takes a blit's arguments, draws nothing and reports success.
int CFastPlane::NullBlt(CFastPlane*, int, int, int, const RECT*, const int*, const RECT*) { return eBlt_OK; }
