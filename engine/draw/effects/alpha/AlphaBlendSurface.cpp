#include "engine/draw/effects/alpha/AlphaBlendSurface.h"

#include "engine/draw/effects/alpha/AlphaBlendFunctor.h"
#include "engine/draw/PieceBltLoop.h"
#include "engine/draw/effects/blend/EffectLoop.h"

namespace {

// clang-format off
constexpr BltTypePair kAlphaBlendPairs[] = {
  {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13},
  {10, 10}, {11, 11}, {12, 12}, {13, 13},
};
// clang-format on

using AlphaBlendTable = EffectTable<AlphaBlendFunctor, kAlphaBlendPairs>;

using AlphaPiecesFn = void (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const BltPiece* pieces, int count,
                               const RECT* pClip);

template <int D, int S>
void AlphaPieces(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const BltPiece* pieces, int count,
                 const RECT* pClip) {
  const AlphaBlendFunctor f{};
  WalkPieces(*pDst, *pSrc, pieces, count, pClip, EffectKernel<D, S, AlphaBlendFunctor>{f});
}

template <int D, int S>
struct AlphaPiecesEntry {
  static constexpr AlphaPiecesFn value = &AlphaPieces<D, S>;
};

using AlphaPiecesTable = BltPairTable<AlphaPiecesFn, kAlphaBlendPairs, AlphaPiecesEntry>;

}  // namespace

int AlphaBlendSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x, int y,
                      const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  const auto fn = AlphaBlendTable::Get(dstType, srcType);
  if (!fn) return eBlt_Unsupported;
  RunEffectLoop(fn, pDst, pSrc, AlphaBlendFunctor{}, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

void AlphaBlendPieces(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                      const BltPiece* pieces, int count, const RECT* pClip) {
  const auto fn = AlphaPiecesTable::Get(dstType, srcType);
  if (fn && pDst->pSurface && pSrc->pSurface) fn(pSrc, pDst, pieces, count, pClip);
}
