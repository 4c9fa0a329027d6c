/*
 * Picks a per-pair blend loop from a table indexed by destination and source type. It fills the
 * functor with the call's masked ratios or key, then hands both to RunEffectLoop, which walks the
 * two surfaces. The single-ratio entry serves three kinds over two pair lists, and the two-ratio
 * entry serves a keyed and an unkeyed form. The tile entry skips RunEffectLoop and drives
 * WalkTiles itself for the alpha-ratio blend. A missing loop counts as success for same-type pairs
 * wherever the kind allows it.
 */
#include "engine/draw/effects/blend/RatioBlendSurface.h"

#include "engine/draw/TileBltLoop.h"
#include "engine/draw/effects/blend/BlendPairs.h"
#include "engine/draw/effects/blend/EffectLoop.h"
#include "engine/draw/effects/blend/KeyRatioFunctor.h"
#include "engine/draw/effects/blend/KeyTwoRatioFunctor.h"
#include "engine/draw/effects/blend/RatioFunctor.h"
#include "engine/draw/effects/blend/TwoRatioFunctor.h"

namespace {

using RatioTable = EffectTable<RatioFunctor, kBlendPairs>;
using KeyRatioTable = EffectTable<KeyRatioFunctor, kBlendPairs>;
using AlphaRatioTable = EffectTable<RatioFunctor, kAlphaPartnerPairs>;
using TwoRatioTable = EffectTable<TwoRatioFunctor, kBlendPairs>;
using KeyTwoRatioTable = EffectTable<KeyTwoRatioFunctor, kBlendPairs>;

using AlphaRatioTilesFn = void (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int ratio,
                                    const BltTile* tiles, int count, const RECT* pClip);

// Draws every tile with one RatioFunctor; the table's signature takes the source first, while
// WalkTiles takes the destination first.
template <int D, int S>
void AlphaRatioTiles(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int ratio, const BltTile* tiles, int count,
                      const RECT* pClip) {
  const RatioFunctor f{ratio};
  WalkTiles(*pDst, *pSrc, tiles, count, pClip, EffectKernel<D, S, RatioFunctor>{f});
}

// Supplies the function pointer that AlphaRatioTilesTable holds for each pair of
// kAlphaPartnerPairs.
template <int D, int S>
struct AlphaRatioTilesEntry {
  static constexpr AlphaRatioTilesFn value = &AlphaRatioTiles<D, S>;
};

using AlphaRatioTilesTable = BltPairTable<AlphaRatioTilesFn, kAlphaPartnerPairs, AlphaRatioTilesEntry>;

}  // namespace

int RatioBlendSurface(RatioBlendKind kind, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc,
                      int srcType, DWORD key, int ratio, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                      const RECT* pClip) {
  // Only the low 8 bits count: a ratio of 256 becomes 0, and 300 becomes 44.
  const int r = ratio & 0xFF;
  // A same-type pair without a loop (palette and unknown types) is no error for the plain and
  // keyed blends; the alpha blend serves no same-type pair at all.
  const int unserved = kind != RatioBlendKind::Alpha && dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  switch (kind) {
    case RatioBlendKind::Plain: {
      const auto fn = RatioTable::Get(dstType, srcType);
      if (!fn) return unserved;
      RunEffectLoop(fn, pDst, pSrc, RatioFunctor{r}, x, y, pSrcRect, pDstSize, pClip);
      return eBlt_OK;
    }
    case RatioBlendKind::Key: {
      const auto fn = KeyRatioTable::Get(dstType, srcType);
      if (!fn) return unserved;
      RunEffectLoop(fn, pDst, pSrc, KeyRatioFunctor{key, r}, x, y, pSrcRect, pDstSize, pClip);
      return eBlt_OK;
    }
    case RatioBlendKind::Alpha: {
      const auto fn = AlphaRatioTable::Get(dstType, srcType);
      if (!fn) return unserved;
      RunEffectLoop(fn, pDst, pSrc, RatioFunctor{r}, x, y, pSrcRect, pDstSize, pClip);
      return eBlt_OK;
    }
  }
  // Reached only for a kind value outside the three enumerators.
  return eBlt_Unsupported;
}

int TwoRatioBlendSurface(bool keyed, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                         DWORD key, DWORD srcRatio, DWORD dstRatio, int x, int y, const RECT* pSrcRect,
                         const int* pDstSize, const RECT* pClip) {
  // Each ratio keeps its low 8 bits, as in RatioBlendSurface.
  const int rs = int(srcRatio & 0xFF), rd = int(dstRatio & 0xFF);
  // No kind rules out same-type pairs here, so every same-type pair without a loop returns OK.
  const int unserved = dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  if (keyed) {
    const auto fn = KeyTwoRatioTable::Get(dstType, srcType);
    if (!fn) return unserved;
    // Init returns the functor itself, so it can be filled and passed in one expression.
    KeyTwoRatioFunctor f;
    RunEffectLoop(fn, pDst, pSrc, f.Init(key, rs, rd), x, y, pSrcRect, pDstSize, pClip);
    return eBlt_OK;
  }
  const auto fn = TwoRatioTable::Get(dstType, srcType);
  if (!fn) return unserved;
  RunEffectLoop(fn, pDst, pSrc, TwoRatioFunctor{rs, rd}, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

// Returns nothing, so an unserved pair and a surface without pixels both just draw nothing.
void AlphaRatioBlendTiles(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int ratio,
                           const BltTile* tiles, int count, const RECT* pClip) {
  const auto fn = AlphaRatioTilesTable::Get(dstType, srcType);
  // The ratio is masked here, before the tile loop builds its RatioFunctor from it.
  if (fn && pDst->pSurface && pSrc->pSurface) fn(pSrc, pDst, ratio & 0xFF, tiles, count, pClip);
}
