#include "engine/draw/ARGBImport.h"

#include "engine/draw/BltPairTable.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/SurfaceType.h"

namespace {

// The source is read as one of two surface types: ARGB8888 when its alpha counts, XRGB8888
// otherwise. Their opaque-copy conversions are exactly the import's: the colour channels' top
// bits, alpha >> 4 or A for the alpha types, opaque alpha from an XRGB source, and the whole
// pixel into XRGB8888 from XRGB8888.
using ImportLoopFn = OpaqueBltLoopFn;

// clang-format off
constexpr BltTypePair kImportPairs[] = {
  // a source whose alpha does not count (and the opaque types, which have no alpha to take)
  {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {10, 7}, {11, 7}, {12, 7}, {13, 7},
  // a source with alpha, into the alpha types
  {10, 12}, {11, 12}, {12, 12}, {13, 12},
};
// clang-format on

template <int D, int S>
struct ImportEntry {
  static constexpr OpaqueBltLoopFn value = &OpaqueBltLoop<D, S>;
};

using ImportTable = BltPairTable<OpaqueBltLoopFn, kImportPairs, ImportEntry>;

}  // namespace

int ConvertARGBToRGB555A4(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y, const RECT* pSrcRect,
                          const int* pDstSize, const RECT* pClip) {
  return OpaqueBltLoop<eSurface_RGB555A4, eSurface_ARGB8888>(pSrc, pDst, x, y, pSrcRect, pDstSize, pClip);
}

int ConvertARGBToABGR(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, int x, int y, const RECT* pSrcRect,
                      const int* pDstSize, const RECT* pClip) {
  return OpaqueBltLoop<eSurface_ABGR8888, eSurface_ARGB8888>(pSrc, pDst, x, y, pSrcRect, pDstSize, pClip);
}

int ImportARGB32Surface(const SurfaceInfo* pSrc, bool srcHasAlpha, const SurfaceInfo* pDst, int dstType, int x,
                        int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  if (!pDst->pSurface || !pSrc->pSurface) return 0;
  const int srcType = srcHasAlpha && IsAlphaSurfaceType(dstType) ? eSurface_ARGB8888 : eSurface_XRGB8888;
  const OpaqueBltLoopFn fn = ImportTable::Get(dstType, srcType);
  if (!fn) return 0;
  return fn(pSrc, pDst, x, y, pSrcRect, pDstSize, pClip) == 0 ? 1 : 0;
}
