/*
 * Sends the three polygon families to PolygonScanLoop instances chosen by the pair of destination
 * and source surface types. Each family has a compile-time table of served pairs. Each entry is a
 * PolygonLoop that wraps the family's pixel operation in a PolygonPixelFunctor sized for that
 * pair. PolygonSurface builds the operation from key and ratio and looks up the pair;
 * PolygonPlaneBlt first locks both planes and reads the source's key.
 */
#include "engine/draw/effects/rotate/PolygonSurface.h"

#include "engine/draw/BltPairTable.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/blend/BlendPairs.h"
#include "engine/draw/effects/blend/TwoPlaneLock.h"
#include "engine/draw/effects/rotate/PolygonPixelFunctor.h"
#include "engine/draw/effects/rotate/PolygonScanLoop.h"

namespace {

// clang-format off
// Every type with itself, an alpha source onto its opaque partners, and an opaque source
// into the alpha types of its word size or of 32 bits.
constexpr BltTypePair kPolygonKeyPairs[] = {
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
  {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13},
  {10, 3}, {11, 4},
  {12, 5}, {12, 6}, {13, 5}, {13, 6}, {12, 7}, {12, 8}, {13, 7}, {13, 8},
};
// clang-format on

template <class Op>
using PolygonLoopFn = int (*)(const Op& op, const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const POINT* srcPoints,
                              const POINT* dstPoints, const RECT* pClip, BYTE edgeFlag, int count);

// One instance per served pair; the functor's byte counts set the rasteriser's pixel strides in
// source and destination.
template <int D, int S, class Op>
int PolygonLoop(const Op& op, const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const POINT* srcPoints,
                const POINT* dstPoints, const RECT* pClip, BYTE edgeFlag, int count) {
  using F = PolygonPixelFunctor<D, S, Op>;
  return PolygonScanLoop<F::kSrcBytes, F::kDstBytes>(F{op}, pSrc, pDst, srcPoints, dstPoints, pClip, edgeFlag,
                                                      count);
}

// Fixes Op so that only the pair of types varies in the template that BltPairTable takes.
template <class Op>
struct PolygonEntry {
  template <int D, int S>
  struct Of {
    static constexpr PolygonLoopFn<Op> value = &PolygonLoop<D, S, Op>;
  };
};

template <class Op, const auto& Pairs>
using PolygonTable = BltPairTable<PolygonLoopFn<Op>, Pairs, PolygonEntry<Op>::template Of>;

using PolygonKeyLoop = PolygonTable<PolygonKeyOp, kPolygonKeyPairs>;
using PolygonBlendKeyLoop = PolygonTable<PolygonBlendKeyOp, kBlendPairs>;
using PolygonAddLoop = PolygonTable<PolygonAddOp, kBlendPairs>;

// The rasteriser's own result is dropped, so a polygon that covers nothing also reports success.
template <class Table, class Op>
int Run(const Op& op, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
        const POINT* srcPoints, const POINT* dstPoints, const RECT* pClip, int edgeFlag, int count) {
  const auto fn = Table::Get(dstType, srcType);
  // An unserved pair draws nothing: equal types report success, different types report
  // unsupported.
  if (!fn) return dstType == srcType ? eBlt_OK : eBlt_Unsupported;
  fn(op, pSrc, pDst, srcPoints, dstPoints, pClip, BYTE(edgeFlag), count);
  return eBlt_OK;
}

}  // namespace

int PolygonSurface(PolygonFamily family, const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType,
                   DWORD key, int ratio, const POINT* srcPoints, const POINT* dstPoints, const RECT* pClip,
                   int edgeFlag, int count) {
  switch (family) {
    case PolygonFamily::Key:
      return Run<PolygonKeyLoop>(PolygonKeyOp{key}, pDst, dstType, pSrc, srcType, srcPoints, dstPoints, pClip,
                                 edgeFlag, count);
    case PolygonFamily::BlendKey:
      // Only the low byte of the ratio is kept, so 256 acts as 0 and -1 as 255.
      return Run<PolygonBlendKeyLoop>(PolygonBlendKeyOp{key, ratio & 0xFF}, pDst, dstType, pSrc, srcType,
                                      srcPoints, dstPoints, pClip, edgeFlag, count);
    case PolygonFamily::Add:
      return Run<PolygonAddLoop>(PolygonAddOp{unsigned(ratio) & 0xFF}, pDst, dstType, pSrc, srcType, srcPoints,
                                 dstPoints, pClip, edgeFlag, count);
  }
  // Reached only for a family value outside the three named members.
  return eBlt_Unsupported;
}

int PolygonPlaneBlt(PolygonFamily family, CFastPlane* dst, CFastPlane* src, int ratio, const POINT* srcPoints,
                    const POINT* dstPoints, const RECT* pClip, int edgeFlag, int count) {
  if (!dst || !src) return eBlt_LockFailed;
  // Scoped lock: both planes stay locked through the scan and across every return below.
  TwoPlaneLock lock(dst, src);
  if (!lock.Locked()) return eBlt_LockFailed;
  // Read once per call, after both locks; the additive family never keys.
  const DWORD key = family == PolygonFamily::Add ? 0 : DWORD(src->GetColorKey());
  return PolygonSurface(family, dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(),
                        src->GetSurfaceType(), key, ratio, srcPoints, dstPoints, pClip, edgeFlag, count);
}
