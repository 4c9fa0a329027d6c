/*
 * Fills or tints the draw target in the shape of a sprite. Wherever the sprite's pixel differs
 * from its colour key, the target pixel takes a constant colour or moves toward it by a ratio. The
 * Blt functions lock target and sprite and read the sprite's key. The Surface functions then run
 * RunEffectLoop with a functor from a table that pairs each type only with itself.
 */
#include "engine/draw/effects/shape/ShapeSurface.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/blend/EffectLoop.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/draw/effects/shape/KeyColorFunctor.h"
#include "engine/draw/effects/shape/KeyColorRatioFunctor.h"

namespace {

// Type 13 is served as the twin of 12: only the channel order differs.
// clang-format off
constexpr BltTypePair kShapePairs[] = {
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
};
// clang-format on

using FillTable = EffectTable<KeyColorFunctor, kShapePairs>;
using BlendTable = EffectTable<KeyColorRatioFunctor, kShapePairs>;

}  // namespace

int FillShapeSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                     DWORD colour, int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  // Different types are refused before the lookup; a same-type pair missing from the table draws
  // nothing and reports success.
  if (dstType != srcType) return eBlt_Unsupported;
  const auto fn = FillTable::Get(dstType, srcType);
  if (fn) RunEffectLoop(fn, pDst, pSrc, KeyColorFunctor{key, colour}, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

int BlendShapeSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                      DWORD colour, int ratio, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                      const RECT* pClip) {
  if (dstType != srcType) return eBlt_Unsupported;
  const auto fn = BlendTable::Get(dstType, srcType);
  if (!fn) return eBlt_OK;
  KeyColorRatioFunctor f;
  // Only the low byte of the ratio counts: 300 becomes 44.
  f.Init(key, colour, ratio & 0xFF);
  RunEffectLoop(fn, pDst, pSrc, f, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

int FillShapeBlt(CFastPlane* src, int x, int y, DWORD colour, const RECT* srcRect, const int* dstSize,
                 const RECT* clip) {
  CFastPlane* const target = g_lpDrawTarget;
  // A target that no scene has set is reported as a lock failure.
  if (!target) return eBlt_LockFailed;
  TwoPlaneLock lock(target, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  // The key is read after both locks, as a pixel value of the sprite's type, and the colour must
  // be given in the target's type.
  return FillShapeSurface(target->GetSurfaceInfo(), target->GetSurfaceType(), src->GetSurfaceInfo(),
                          src->GetSurfaceType(), DWORD(src->GetColorKey()), colour, x, y, srcRect, dstSize, clip);
}

int BlendShapeBlt(CFastPlane* src, int x, int y, DWORD colour, int ratio, const RECT* srcRect, const int* dstSize,
                  const RECT* clip) {
  CFastPlane* const target = g_lpDrawTarget;
  if (!target) return eBlt_LockFailed;
  TwoPlaneLock lock(target, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  return BlendShapeSurface(target->GetSurfaceInfo(), target->GetSurfaceType(), src->GetSurfaceInfo(),
                           src->GetSurfaceType(), DWORD(src->GetColorKey()), colour, ratio, x, y, srcRect, dstSize,
                           clip);
}
