// The surface plane's pattern blend slot.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"
#include "engine/draw/effects/pattern/PatternBlendSurface.h"

// Returns 1 when a plane fails to lock or src is null; otherwise returns PatternBlendSurface's
// result, and lock's destructor unlocks both planes.
int CFastPlane::PatternBlendBlt(CFastPlane* src, int x, int y, const BYTE* pattern, const RECT* srcRect,
                                const int* dstSize, const RECT* clip) {
  TwoPlaneLock lock(this, src);
  if (!lock.Locked()) return 1;
  return PatternBlendSurface(GetSurfaceInfo(), GetSurfaceType(), src->GetSurfaceInfo(), src->GetSurfaceType(),
                             pattern, x, y, srcRect, dstSize, clip);
}
