// The textured-polygon rasteriser of the rotate, zoom and polygon blits. It walks a convex
// destination polygon row by row, carries the source position down the polygon's left and
// right edges and across each row, and hands every covered destination pixel with the source
// pixel found for it to a pixel functor (PolygonPixelFunctor) that does the pixel work.
//
// Positions are fixed point with 20 fraction bits. They are held in 64 bits: the classic
// 32-bit form overflows for edges longer than 2047 pixels, and 64 bits give the same values
// wherever 32 bits did not overflow.
//
// Input that would make the walk divide by zero or read outside the source draws nothing
// (or, for zero-height edges inside a chain, is stepped over): fewer than three points,
// coordinates beyond kPolygonCoordLimit, source points outside the source plane, a chain along
// which y decreases (an outline that is not convex). A clip reaching beyond the destination
// is cut to it.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Points farther out than this are refused; within it no product of the walk leaves 64 bits.
inline constexpr int kPolygonCoordLimit = 1 << 20;

namespace polygon_scan {

constexpr int64_t kOne = int64_t(1) << 20;
constexpr int64_t kHalf = kOne / 2;
constexpr int64_t kFractionMask = kOne - 1;

// One edge of a chain: its start and end in the destination and their source points.
struct Edge {
  int xa, ya, xb, yb;
  int ua, va, ub, vb;
};

// The walk down one chain.
struct ChainWalk {
  int64_t x = 0, u = 0, v = 0;
  int64_t dx = 0, du = 0, dv = 0;
  size_t next = 0;

  // Positions at the edge's start vertex plus one half; a zero-height edge gives no steps.
  void Start(const Edge& e, int f) {
    x = e.xa * kOne + kHalf;
    u = e.ua * kOne + kHalf;
    v = e.va * kOne + kHalf;
    const int64_t h = int64_t(e.yb) - e.ya;
    if (h <= 0) {
      dx = du = dv = 0;
      return;
    }
    dx = (int64_t(e.xb) - e.xa) * kOne / h;
    du = (int64_t(e.ub) - e.ua) * kOne / (h + f);
    dv = (int64_t(e.vb) - e.va) * kOne / (h + f);
  }
  void Step(int64_t n) {
    x += n * dx;
    u += n * du;
    v += n * dv;
  }
  // At the start of row y: start the edges that begin on it (the last one wins, so that
  // zero-height edges are passed over), else step the current one.
  void Advance(const std::vector<Edge>& edges, int y, int f) {
    if (next < edges.size() && edges[next].ya == y) {
      while (next < edges.size() && edges[next].ya == y) Start(edges[next++], f);
    } else {
      Step(1);
    }
  }
};

// The chains, the row range and the clip of one call, or false when nothing is to be drawn.
struct ScanSetup {
  RECT clip;
  int yTop;            // the top vertex's row
  int yFirst, yLast;   // the rows drawn
  std::vector<Edge> left, right;
};
bool SetUpPolygonScan(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const POINT* srcPoints,
                      const POINT* dstPoints, const RECT* pClip, int count, ScanSetup& out);

// Sets a chain's walk as on row clip.top - 1 when the clip cuts the polygon's top.
void StartChainInside(ChainWalk& w, const std::vector<Edge>& edges, int row, int f);

}  // namespace polygon_scan

// Maps the source polygon onto the destination polygon; both planes stay locked by the caller.
// F is called as f(destination pixel, source pixel) once per covered pixel. edgeFlag non-zero
// lengthens every divisor of a source step by one, so that the source stops short of the far
// vertex. A null clip is the destination's whole rectangle. Returns 0.
template <int SrcBytes, int DstBytes, class F>
int PolygonScanLoop(const F& f, const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const POINT* srcPoints,
                    const POINT* dstPoints, const RECT* pClip, BYTE edgeFlag, int count) {
  using namespace polygon_scan;
  ScanSetup s;
  if (!SetUpPolygonScan(pSrc, pDst, srcPoints, dstPoints, pClip, count, s)) return 0;
  const int fl = edgeFlag ? 1 : 0;

  ChainWalk lw, rw;
  if (s.clip.top > s.yTop) {
    StartChainInside(lw, s.left, s.clip.top - 1, fl);
    StartChainInside(rw, s.right, s.clip.top - 1, fl);
  }

  const int64_t L = s.clip.left * kOne + kHalf;
  const int64_t R = s.clip.right * kOne - kHalf;
  const ptrdiff_t dPitch = pDst->lPitch;
  const ptrdiff_t sPitch = pSrc->lPitch;
  for (int y = s.yFirst; y <= s.yLast; ++y) {
    lw.Advance(s.left, y, fl);
    rw.Advance(s.right, y, fl);
    const int64_t xL = lw.x, xR = rw.x;
    const int64_t xl = xL >> 20, xr = xR >> 20;
    if (xr < xl) continue;
    int64_t duSpan = 0, dvSpan = 0;
    if (xr > xl) {
      const int64_t n = xr - xl + fl;
      duSpan = ((rw.u & ~kFractionMask) - (lw.u & ~kFractionMask)) / n;
      dvSpan = ((rw.v & ~kFractionMask) - (lw.v & ~kFractionMask)) / n;
    }
    if (R < xL || xR < L) continue;
    int64_t first = xl, last = xr;
    int64_t U = 0, V = 0;
    if (xL < L) {
      first = s.clip.left;
      const int64_t skip = (L - xL) >> 20;
      U = skip * duSpan;
      V = skip * dvSpan;
    }
    if (xR > R) last = s.clip.right - 1;
    if (first > last) continue;

    const BYTE* const sBase = pSrc->pSurface + ptrdiff_t(lw.v >> 20) * sPitch + ptrdiff_t(lw.u >> 20) * SrcBytes;
    BYTE* d = pDst->pSurface + ptrdiff_t(y) * dPitch + ptrdiff_t(first) * DstBytes;
    for (int64_t x = first; x <= last; ++x, d += DstBytes) {
      f(d, sBase + ptrdiff_t(V >> 20) * sPitch + ptrdiff_t(U >> 20) * SrcBytes);
      U += duSpan;
      V += dvSpan;
    }
  }
  return 0;
}
