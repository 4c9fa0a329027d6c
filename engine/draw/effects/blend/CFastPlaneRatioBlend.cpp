// The surface plane's constant-ratio and two-ratio blend slots.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"

namespace {

// Shared by the three single-ratio slots: it locks both planes, then hands their surface info and
// types to RatioBlendSurface, with the kind choosing plain, keyed or alpha-weighted stepping.
int RunRatioBlend(CFastPlane* dst, CFastPlane* src, RatioBlendKind kind, int x, int y, int ratio,
                  const RECT* srcRect, const int* dstSize, const RECT* clip) {
  TwoPlaneLock lock(dst, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  // Only the keyed kind reads the source plane's colour key; the other kinds pass 0 in its place.
  const DWORD key = kind == RatioBlendKind::Key ? DWORD(src->GetColorKey()) : 0;
  return RatioBlendSurface(kind, dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(),
                           src->GetSurfaceType(), key, ratio, x, y, srcRect, dstSize, clip);
}

// The two-ratio counterpart of RunRatioBlend: a flag picks keyed or plain, and the source and
// destination ratios are passed on separately as DWORDs.
int RunTwoRatioBlend(CFastPlane* dst, CFastPlane* src, bool keyed, int x, int y, DWORD srcRatio, DWORD dstRatio,
                     const RECT* srcRect, const int* dstSize, const RECT* clip) {
  TwoPlaneLock lock(dst, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  const DWORD key = keyed ? DWORD(src->GetColorKey()) : 0;
  return TwoRatioBlendSurface(keyed, dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(),
                              src->GetSurfaceType(), key, srcRatio, dstRatio, x, y, srcRect, dstSize, clip);
}

}  // namespace

// Each public slot only fixes the kind and forwards, so lock failure, unserved pairs and the
// blend's own result all come back from the shared helper unchanged.
int CFastPlane::RatioBlendKey(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                              const RECT* clip) {
  return RunRatioBlend(this, src, RatioBlendKind::Key, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::RatioBlend(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                           const RECT* clip) {
  return RunRatioBlend(this, src, RatioBlendKind::Plain, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::AlphaRatioBlend(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect, const int* dstSize,
                                const RECT* clip) {
  return RunRatioBlend(this, src, RatioBlendKind::Alpha, x, y, ratio, srcRect, dstSize, clip);
}

// The keyed and plain two-ratio slots differ only in the flag; the key comes from the source
// plane, not from this one.
int CFastPlane::TwoRatioBlendKey(CFastPlane* src, int x, int y, DWORD srcRatio, DWORD dstRatio, const RECT* srcRect,
                                 const int* dstSize, const RECT* clip) {
  return RunTwoRatioBlend(this, src, true, x, y, srcRatio, dstRatio, srcRect, dstSize, clip);
}

int CFastPlane::TwoRatioBlend(CFastPlane* src, int x, int y, DWORD srcRatio, DWORD dstRatio, const RECT* srcRect,
                              const int* dstSize, const RECT* clip) {
  return RunTwoRatioBlend(this, src, false, x, y, srcRatio, dstRatio, srcRect, dstSize, clip);
}
