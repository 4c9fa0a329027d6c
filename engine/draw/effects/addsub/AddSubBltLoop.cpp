/*
 * Builds the two-plane add and subtract loops and runs one operation from start to end.
 * AddSubEntryOf and BltPairTable create one AddSubBltLoop for each listed (destination, source)
 * pair in each family, and look a pair up at run time. RunAddSubBlt locks both planes, looks up
 * the loop, runs it and unlocks them. Only the eight families instantiated at the end link.
 */
#include "engine/draw/effects/addsub/AddSubBltLoop.h"

#include "engine/draw/BltPairTable.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/ClipBlt.h"

namespace {

// clang-format off
constexpr BltTypePair kAddSubPairs[] = {
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
  {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13},
};
// clang-format on

template <int D, int S, AddSubFamily F>
int AddSubBltLoop(const SurfaceInfo* pDst, const SurfaceInfo* pSrc, DWORD key, unsigned ratio, int x, int y,
                  const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  // ClipBlt fills rec with the cut rectangles. A nonzero result means nothing is left to draw, so
  // the walk is skipped.
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, AddSubKernel<D, S, F>{key, ratio});
  return 0;
}

template <AddSubFamily F>
struct AddSubEntryOf {
  // Reshapes the loop bound to a family into the two-parameter form that BltPairTable instantiates
  // once for each listed pair.
  template <int D, int S>
  struct Entry {
    static constexpr AddSubBltLoopFn value = &AddSubBltLoop<D, S, F>;
  };
};

template <AddSubFamily F>
using AddSubTable = BltPairTable<AddSubBltLoopFn, kAddSubPairs, AddSubEntryOf<F>::template Entry>;

}  // namespace

template <AddSubFamily F>
AddSubBltLoopFn GetAddSubBltLoop(int dstType, int srcType) {
  return AddSubTable<F>::Get(dstType, srcType);
}

template <AddSubFamily F>
int RunAddSubBlt(CFastPlane* dst, CFastPlane* src, int x, int y, int ratio, const RECT* pSrcRect,
                 const int* pDstSize, const RECT* pClip) {
  if (dst->Lock() != 0) return eBlt_LockFailed;
  // The destination is already locked at this point, so a missing source or a failed source lock
  // must unlock it before returning.
  if (!src || src->Lock() != 0) {
    dst->Unlock();
    return eBlt_LockFailed;
  }
  const int dstType = dst->GetSurfaceType();
  const int srcType = src->GetSurfaceType();
  int result = eBlt_OK;
  // The loop's own 1 for a fully clipped blit is dropped, so that case still returns eBlt_OK.
  if (const AddSubBltLoopFn loop = GetAddSubBltLoop<F>(dstType, srcType)) {
    // The key is read once, and only for a pair that is drawn.
    const DWORD key = F.bKeyed ? DWORD(src->GetColorKey()) : 0;
    loop(dst->GetSurfaceInfo(), src->GetSurfaceInfo(), key, unsigned(ratio) & 0xFF, x, y, pSrcRect, pDstSize,
         pClip);
  } else if (dstType != srcType) {
    result = eBlt_Unsupported;
  }
  src->Unlock();
  dst->Unlock();
  return result;
}

#define LUNO_ADDSUB_FAMILY(F)                                                                              \
  template AddSubBltLoopFn GetAddSubBltLoop<F>(int, int);                                                  \
  template int RunAddSubBlt<F>(CFastPlane*, CFastPlane*, int, int, int, const RECT*, const int*, const RECT*);
LUNO_ADDSUB_FAMILY(kAddFamily)
LUNO_ADDSUB_FAMILY(kSubFamily)
LUNO_ADDSUB_FAMILY(kAddKeyFamily)
LUNO_ADDSUB_FAMILY(kSubKeyFamily)
LUNO_ADDSUB_FAMILY(kAddRatioFamily)
LUNO_ADDSUB_FAMILY(kSubRatioFamily)
LUNO_ADDSUB_FAMILY(kAddRatioKeyFamily)
LUNO_ADDSUB_FAMILY(kSubRatioKeyFamily)
#undef LUNO_ADDSUB_FAMILY
