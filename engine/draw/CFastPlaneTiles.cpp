// A batch of tiles on the surface plane: the copies and the alpha blends lock both planes, read
// the source's key and pick the pair's loop once for the whole batch, where each tile as its
// own call would do it all again. Every tile ends exactly as its own slot call would leave it.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/TransparentBltLoop.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"

#include <typeinfo>

void CFastPlane::BltTiles(CAbstractPlane* src, int slot, int ratio, const BltTile* tiles, int count,
                           const RECT* clip) {
  // Only this very class: a derived plane may draw its slots its own way, and a source of
  // another kind is a pair the slots refuse tile by tile.
  CFastPlane* s = src && src->GetPlaneKind() == ePlaneKind_Fast ? static_cast<CFastPlane*>(src) : nullptr;
  if (!s || typeid(*this) != typeid(CFastPlane)) {
    CAbstractPlane::BltTiles(src, slot, ratio, tiles, count, clip);
    return;
  }
  // The automatic slot draws an alpha source with BltAlpha, any other keyed.
  constexpr int kAlpha = -1;
  if (slot == eTileSlot_Auto) slot = s->HasAlpha() ? kAlpha : eTileSlot_Transparent;
  if (slot != eTileSlot_Opaque && slot != eTileSlot_Transparent && slot != eTileSlot_BlendAlpha &&
      slot != kAlpha)
    return;
  if (Lock() != 0) return;
  if (s->Lock() != 0) {
    Unlock();
    return;
  }
  const int dstType = GetSurfaceType(), srcType = s->GetSurfaceType();
  const SurfaceInfo* di = GetSurfaceInfo();
  const SurfaceInfo* si = s->GetSurfaceInfo();
  if (slot == kAlpha) {
    AlphaBlendTiles(di, dstType, si, srcType, tiles, count, clip);
  } else if (slot == eTileSlot_BlendAlpha) {
    AlphaRatioBlendTiles(di, dstType, si, srcType, ratio, tiles, count, clip);
  } else {
    TileBltLoopFn loop = nullptr;
    DWORD key = 0;
    if (slot == eTileSlot_Opaque) {
      if (IsOpaqueBltSource(srcType)) loop = GetOpaqueTileLoop(dstType, srcType);
    } else {
      loop = GetTransparentTileLoop(dstType, srcType);
      key = DWORD(s->GetColorKey());
    }
    if (loop && di->pSurface && si->pSurface) loop(si, di, key, tiles, count, clip);
  }
  s->Unlock();
  Unlock();
}
