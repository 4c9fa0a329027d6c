/*
 * Serves the colour-keyed copy by pair of surface types. kTransparentPairs lists each served
 * (destination, source) pair. BltPairTable builds one table of whole-blit loops and one of
 * tile-batch loops from it, each loop running KeyedKernel with the caller's key.
 * BltTransparentSurface looks up the pair and calls its loop only when both planes have pixels.
 */
#include "engine/draw/TransparentBltLoop.h"

#include "engine/draw/BltKernels.h"
#include "engine/draw/BltPairTable.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/SurfaceType.h"


// Clips first, returning 1 when nothing is left. Otherwise it walks the clipped rectangle with the
// kernel built from the key and returns 0.
template <int D, int S>
int TransparentBltLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, int x, int y,
                       const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, KeyedKernel<D, S>{key});
  return 0;
}

namespace {

// clang-format off
constexpr BltTypePair kTransparentPairs[] = {
  // same type
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
  // alpha source onto its opaque partner: the colour alone
  {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13},
  // opaque source into an alpha plane: fully opaque
  {10, 3}, {11, 4}, {12, 5}, {13, 6}, {12, 6}, {13, 5}, {12, 7}, {13, 8}, {12, 8}, {13, 7},
};
// clang-format on

template <int D, int S>
struct TransparentEntry {
  static constexpr TransparentBltLoopFn value = &TransparentBltLoop<D, S>;
};

using TransparentTable = BltPairTable<TransparentBltLoopFn, kTransparentPairs, TransparentEntry>;

}  // namespace

TransparentBltLoopFn GetTransparentBltLoop(int dstType, int srcType) {
  return TransparentTable::Get(dstType, srcType);
}

int BltTransparentSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                          int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  const TransparentBltLoopFn fn = GetTransparentBltLoop(dstType, srcType);
  // An unserved pair of one type, such as 2 onto 2, draws nothing and reports success. A mixed
  // unserved pair, such as destination 3 from source 4, reports eBlt_Unsupported.
  if (!fn) return dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  // Tested after the lookup, so unsupported mixed pairs are reported even when a plane has no
  // pixels.
  if (!pDst->pSurface || !pSrc->pSurface) return eBlt_OK;
  // The loop's 0 or 1 result is dropped; both become eBlt_OK.
  fn(pSrc, pDst, key, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

namespace {

// Unlike the opaque tile loop, this one passes the key on to the kernel.
template <int D, int S>
void TransparentTileLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, const BltTile* tiles,
                          int count, const RECT* pClip) {
  WalkTiles(*pDst, *pSrc, tiles, count, pClip, KeyedKernel<D, S>{key});
}

template <int D, int S>
struct TransparentTileEntry {
  static constexpr TileBltLoopFn value = &TransparentTileLoop<D, S>;
};

using TransparentTileTable = BltPairTable<TileBltLoopFn, kTransparentPairs, TransparentTileEntry>;

}  // namespace

TileBltLoopFn GetTransparentTileLoop(int dstType, int srcType) {
  return TransparentTileTable::Get(dstType, srcType);
}
