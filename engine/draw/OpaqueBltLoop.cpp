/*
 * Serves the opaque copy by pair of surface types. kOpaquePairs lists each served (destination,
 * source) pair, and BltPairTable builds two lookups from that same list: one of whole-blit loops
 * and one of tile-batch loops, each instantiated from a template over the pair. BltOpaqueSurface
 * checks the source type, looks the loop up, and calls it only when both planes have pixels.
 */
#include "engine/draw/OpaqueBltLoop.h"

#include "engine/draw/BltPairTable.h"
#include "engine/draw/SurfaceType.h"

namespace {

// clang-format off
constexpr BltTypePair kOpaquePairs[] = {
  // from RGB565
  {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {10, 3},
  // from RGB555 (the palette type only from here)
  {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {11, 4},
  // from the opaque 24- and 32-bit types
  {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {12, 5},
  {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {12, 6}, {13, 6},
  {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {12, 7},
  {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {12, 8}, {13, 8},
  // from the alpha types, into every opaque and every alpha type
  {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10},
  {3, 11}, {4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 11}, {10, 11}, {11, 11}, {12, 11}, {13, 11},
  {3, 12}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 12}, {10, 12}, {11, 12}, {12, 12}, {13, 12},
  {3, 13}, {4, 13}, {5, 13}, {6, 13}, {7, 13}, {8, 13}, {10, 13}, {11, 13}, {12, 13}, {13, 13},
};
// clang-format on

template <int D, int S>
struct OpaqueEntry {
  // The entry stored for pair (D, S): the whole-blit loop instantiated for that pair.
  static constexpr OpaqueBltLoopFn value = &OpaqueBltLoop<D, S>;
};

using OpaqueTable = BltPairTable<OpaqueBltLoopFn, kOpaquePairs, OpaqueEntry>;

}  // namespace

// Null for pairs missing from kOpaquePairs. For example, destination 2 from source 3 is null,
// because the palette destination is listed only from RGB555 (source 4).
OpaqueBltLoopFn GetOpaqueBltLoop(int dstType, int srcType) {
  return OpaqueTable::Get(dstType, srcType);
}

bool IsOpaqueBltSource(int srcType) {
  return (srcType >= eSurface_RGB565 && srcType <= eSurface_XBGR8888) ||
         (srcType >= eSurface_RGB565A4 && srcType <= eSurface_ABGR8888);
}

int BltOpaqueSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x, int y,
                     const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  // Sources outside 3..8 and 10..13 (0, 1, 2, 9) return success without drawing, so a palette
  // source is not an error here.
  if (!IsOpaqueBltSource(srcType)) return eBlt_OK;
  const OpaqueBltLoopFn fn = GetOpaqueBltLoop(dstType, srcType);
  // Checked before the pixel test, so an unserved pair is reported even when a plane has no
  // pixels.
  if (!fn) return eBlt_Unsupported;
  if (!pDst->pSurface || !pSrc->pSurface) return eBlt_OK;
  // The loop's own result (1 when clipping left nothing) is dropped, so both outcomes give
  // eBlt_OK.
  fn(pSrc, pDst, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

namespace {

// The DWORD key is ignored; the parameter is there only because the tile loop signature is shared
// with the keyed copy.
template <int D, int S>
void OpaqueTileLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD, const BltTile* tiles, int count,
                     const RECT* pClip) {
  WalkTiles(*pDst, *pSrc, tiles, count, pClip, OpaqueKernel<D, S>{});
}

template <int D, int S>
struct OpaqueTileEntry {
  static constexpr TileBltLoopFn value = &OpaqueTileLoop<D, S>;
};

using OpaqueTileTable = BltPairTable<TileBltLoopFn, kOpaquePairs, OpaqueTileEntry>;

}  // namespace

TileBltLoopFn GetOpaqueTileLoop(int dstType, int srcType) { return OpaqueTileTable::Get(dstType, srcType); }
