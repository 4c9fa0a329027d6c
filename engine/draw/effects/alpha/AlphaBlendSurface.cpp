/*
 * Draws the per-pixel alpha blend for the ten listed (destination, source) type pairs, either as
 * one clipped blit or as a batch of tiles. Both paths look up a pair's loop in a table built from
 * the same pair list, and do nothing for any other pair. Both hand pixels to the same stateless
 * functor through EffectKernel.
 */
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"

#include "engine/draw/effects/alpha/AlphaBlendFunctor.h"
#include "engine/draw/TileBltLoop.h"
#include "engine/draw/effects/blend/EffectLoop.h"

namespace {

// clang-format off
constexpr BltTypePair kAlphaBlendPairs[] = {
  {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13},
  {10, 10}, {11, 11}, {12, 12}, {13, 13},
};
// clang-format on

using AlphaBlendTable = EffectTable<AlphaBlendFunctor, kAlphaBlendPairs>;

using AlphaTilesFn = void (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const BltTile* tiles, int count,
                               const RECT* pClip);

template <int D, int S>
void AlphaTiles(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const BltTile* tiles, int count,
                 const RECT* pClip) {
  const AlphaBlendFunctor f{};
  WalkTiles(*pDst, *pSrc, tiles, count, pClip, EffectKernel<D, S, AlphaBlendFunctor>{f});
}

template <int D, int S>
struct AlphaTilesEntry {
  static constexpr AlphaTilesFn value = &AlphaTiles<D, S>;
};

using AlphaTilesTable = BltPairTable<AlphaTilesFn, kAlphaBlendPairs, AlphaTilesEntry>;

}  // namespace

int AlphaBlendSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x, int y,
                      const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  const auto fn = AlphaBlendTable::Get(dstType, srcType);
  if (!fn) return eBlt_Unsupported;
  RunEffectLoop(fn, pDst, pSrc, AlphaBlendFunctor{}, x, y, pSrcRect, pDstSize, pClip);
  // A fully clipped blit makes the loop return 1, which is dropped here, so it still reports
  // eBlt_OK.
  return eBlt_OK;
}

void AlphaBlendTiles(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                      const BltTile* tiles, int count, const RECT* pClip) {
  const auto fn = AlphaTilesTable::Get(dstType, srcType);
  // Unserved pairs and surfaces without pixels are skipped with no result; the call passes the
  // source first, the order AlphaTiles expects.
  if (fn && pDst->pSurface && pSrc->pSurface) fn(pSrc, pDst, tiles, count, pClip);
}
