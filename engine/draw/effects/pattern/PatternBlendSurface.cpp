/*
 * Looks up a per-pair loop for the destination and source types, then clips the blit and walks it
 * with a PatternKernel. That kernel weights each pixel by the pattern byte at the pixel's source
 * coordinates. The served pairs are the same-type pairs of types 3 to 8 and six cross-type pairs.
 */
#include "engine/draw/effects/pattern/PatternBlendSurface.h"

#include "engine/draw/BltPairTable.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/ClipBlt.h"
#include "engine/draw/effects/pattern/PatternFunctor.h"
#include "engine/draw/effects/pattern/PatternKernel.h"

namespace {

using PatternLoopFn = int (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const PatternFunctor& f, int x,
                              int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

template <int D, int S>
int PatternBlendLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const PatternFunctor& f, int x, int y,
                     const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  // Nothing is drawn when ClipBlt returns nonzero.
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, PatternKernel<D, S, PatternFunctor>{f, *pSrc});
  return 0;
}

// clang-format off
constexpr BltTypePair kPatternPairs[] = {
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
  {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13},
};
// clang-format on

template <int D, int S>
struct PatternEntry {
  static constexpr PatternLoopFn value = &PatternBlendLoop<D, S>;
};

using PatternTable = BltPairTable<PatternLoopFn, kPatternPairs, PatternEntry>;

}  // namespace

int PatternBlendSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                        const BYTE* pattern, int x, int y, const RECT* pSrcRect, const int* pDstSize,
                        const RECT* pClip) {
  const PatternLoopFn fn = PatternTable::Get(dstType, srcType);
  // Unserved pairs are checked before the pattern, so an unserved same-type pair returns 0 even
  // when the pattern is null.
  if (!fn) return dstType == srcType ? 0 : 1;
  if (!pattern) return 1;
  // Surfaces without pixels draw nothing, yet the call still returns 0.
  if (!pDst->pSurface || !pSrc->pSurface) return 0;
  fn(pSrc, pDst, PatternFunctor{pattern}, x, y, pSrcRect, pDstSize, pClip);
  return 0;
}
