// A batch of pieces on the surface plane: the copies and the alpha blends lock both planes, read
// the source's key and pick the pair's loop once for the whole batch, where each piece as its
// own call would do it all again. Every piece ends exactly as its own slot call would leave it.
#include "engine/draw/CFastPlane.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/TransparentBltLoop.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"

#include <typeinfo>

void CFastPlane::BltPieces(CAbstractPlane* src, int slot, int ratio, const BltPiece* pieces, int count,
                           const RECT* clip) {
  // Only this very class: a derived plane may draw its slots its own way, and a source of
  // another kind is a pair the slots refuse piece by piece.
  CFastPlane* s = src && src->GetPlaneKind() == ePlaneKind_Fast ? static_cast<CFastPlane*>(src) : nullptr;
  if (!s || typeid(*this) != typeid(CFastPlane)) {
    CAbstractPlane::BltPieces(src, slot, ratio, pieces, count, clip);
    return;
  }
  // The automatic slot draws an alpha source with BltAlpha, any other keyed.
  constexpr int kAlpha = -1;
  if (slot == ePieceSlot_Auto) slot = s->HasAlpha() ? kAlpha : ePieceSlot_Transparent;
  if (slot != ePieceSlot_Opaque && slot != ePieceSlot_Transparent && slot != ePieceSlot_BlendAlpha &&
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
    AlphaBlendPieces(di, dstType, si, srcType, pieces, count, clip);
  } else if (slot == ePieceSlot_BlendAlpha) {
    AlphaRatioBlendPieces(di, dstType, si, srcType, ratio, pieces, count, clip);
  } else {
    PieceBltLoopFn loop = nullptr;
    DWORD key = 0;
    if (slot == ePieceSlot_Opaque) {
      if (IsOpaqueBltSource(srcType)) loop = GetOpaquePieceLoop(dstType, srcType);
    } else {
      loop = GetTransparentPieceLoop(dstType, srcType);
      key = DWORD(s->GetColorKey());
    }
    if (loop && di->pSurface && si->pSurface) loop(si, di, key, pieces, count, clip);
  }
  s->Unlock();
  Unlock();
}
