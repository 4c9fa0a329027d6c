#include "engine/draw/TransparentBltLoop.h"

#include "engine/draw/BltKernels.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/SurfaceType.h"

#include <array>
#include <iterator>
#include <utility>

template <int D, int S>
int TransparentBltLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, int x, int y,
                       const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, KeyedKernel<D, S>{key});
  return 0;
}

namespace {

struct TypePair {
  int d, s;
};

// clang-format off
constexpr TypePair kTransparentPairs[] = {
  // same type
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
  // alpha source onto its opaque partner: the colour alone
  {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13},
  // opaque source into an alpha plane: fully opaque
  {10, 3}, {11, 4}, {12, 5}, {13, 6}, {12, 6}, {13, 5}, {12, 7}, {13, 8}, {12, 8}, {13, 7},
};
// clang-format on

constexpr int kTypes = 14;

template <size_t... I>
constexpr std::array<TransparentBltLoopFn, kTypes * kTypes> MakeTable(std::index_sequence<I...>) {
  std::array<TransparentBltLoopFn, kTypes * kTypes> t{};
  ((t[kTransparentPairs[I].s * kTypes + kTransparentPairs[I].d] =
        &TransparentBltLoop<kTransparentPairs[I].d, kTransparentPairs[I].s>),
   ...);
  return t;
}

constexpr auto kTable = MakeTable(std::make_index_sequence<std::size(kTransparentPairs)>{});

}  // namespace

TransparentBltLoopFn GetTransparentBltLoop(int dstType, int srcType) {
  if (dstType < 0 || dstType >= kTypes || srcType < 0 || srcType >= kTypes) return nullptr;
  return kTable[srcType * kTypes + dstType];
}

int BltTransparentSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, DWORD key,
                          int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  const TransparentBltLoopFn fn = GetTransparentBltLoop(dstType, srcType);
  if (!fn) return dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  if (!pDst->pSurface || !pSrc->pSurface) return eBlt_OK;
  fn(pSrc, pDst, key, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}
