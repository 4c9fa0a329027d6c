// The blit engine's entry points on the destination plane: lock both planes, let the pair's
// loop draw, unlock in reverse order on every path.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/ARGBImport.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/ClearSurface.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/TransparentBltLoop.h"

// The destination is locked before the source; a null source or a failed source lock releases the
// destination first, so no early return leaves a lock held.
int CFastPlane::InnerBltOpaque(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                               const RECT* clip) {
  if (Lock() != 0) return eBlt_LockFailed;
  if (!src || src->Lock() != 0) {
    Unlock();
    return eBlt_LockFailed;
  }
  // The result is whatever the pair's opaque loop returns, passed back after both unlocks.
  const int result = BltOpaqueSurface(GetSurfaceInfo(), GetSurfaceType(), src->GetSurfaceInfo(),
                                      src->GetSurfaceType(), x, y, srcRect, dstSize, clip);
  src->Unlock();
  Unlock();
  return result;
}

int CFastPlane::InnerBltTransparent(CFastPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                    const RECT* clip) {
  if (Lock() != 0) return eBlt_LockFailed;
  if (!src || src->Lock() != 0) {
    Unlock();
    return eBlt_LockFailed;
  }
  int result = eBlt_OK;
  const int dstType = GetSurfaceType();
  const int srcType = src->GetSurfaceType();
  // With no keyed loop for the pair, matching types count as done with nothing drawn, and
  // differing types as unsupported.
  if (!GetTransparentBltLoop(dstType, srcType)) {
    result = dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  } else {
    // Read while the source is locked, as the key for this one call.
    const DWORD key = DWORD(src->GetColorKey());
    result = BltTransparentSurface(GetSurfaceInfo(), dstType, src->GetSurfaceInfo(), srcType, key, x, y,
                                   srcRect, dstSize, clip);
  }
  src->Unlock();
  Unlock();
  return result;
}

int CFastPlane::InnerClear(const RECT* rc) {
  if (Lock() != 0) return eBlt_LockFailed;
  // Whatever ClearSurface does, a successful lock ends in eBlt_OK.
  ClearSurface(GetSurfaceInfo(), GetSurfaceType(), DWORD(GetFillColor()), rc);
  Unlock();
  return eBlt_OK;
}

int CFastPlane::BltFromDIB32(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                             const RECT* clip) {
  // The source is checked but never locked, so an invalid picture returns before this plane is
  // locked.
  const SurfaceInfo* pic = src ? src->GetImpl()->GetSurfaceInfo() : nullptr;
  if (!pic || !pic->bValid) return eBlt_LockFailed;
  if (Lock() != 0) return eBlt_LockFailed;
  // The source's HasAlpha answer is passed along with the picture.
  ImportARGB32Surface(pic, src->HasAlpha(), GetSurfaceInfo(), GetSurfaceType(), x, y, srcRect, dstSize, clip);
  Unlock();
  return eBlt_OK;
}
