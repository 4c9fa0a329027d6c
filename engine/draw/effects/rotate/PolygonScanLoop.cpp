/*
 * Checks the input of a convex polygon blit and splits the outline into left and right edge chains
 * for the row walk in PolygonScanLoop. SetUpPolygonScan cuts the clip to the destination and
 * refuses points that are out of range. It then finds the top and bottom vertices, takes each
 * chain's walking direction from the turn at the top vertex, and records the rows to draw.
 * StartChainInside sets a chain's walk partway down its edges when the clip cuts off the polygon's
 * top.
 */
#include "engine/draw/effects/rotate/PolygonScanLoop.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <algorithm>

namespace polygon_scan {

namespace {

// Bounds every destination coordinate so that the 64-bit fixed-point products of the walk stay in
// range.
bool InLimit(const POINT& p) {
  return p.x >= -kPolygonCoordLimit && p.x <= kPolygonCoordLimit && p.y >= -kPolygonCoordLimit &&
         p.y <= kPolygonCoordLimit;
}

// The edges from vertex `start` to vertex `end` walking by dir; false when the chain has no
// edge or y goes up along it.
bool FillChain(const POINT* sp, const POINT* dp, int count, int start, int end, int dir, std::vector<Edge>& out) {
  // Indices wrap modulo count, and dir is +1 or -1; with count 4, i 3 and dir 1, j becomes 0.
  for (int i = start; i != end;) {
    const int j = (i + dir + count) % count;
    if (dp[j].y < dp[i].y) return false;
    out.push_back({dp[i].x, dp[i].y, dp[j].x, dp[j].y, sp[i].x, sp[i].y, sp[j].x, sp[j].y});
    i = j;
  }
  // When start equals end the chain has no edge, and the call is refused.
  return !out.empty();
}

}  // namespace

bool SetUpPolygonScan(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const POINT* srcPoints,
                      const POINT* dstPoints, const RECT* pClip, int count, ScanSetup& out) {
  if (!pSrc || !pDst || !pSrc->pSurface || !pDst->pSurface || !srcPoints || !dstPoints || count < 3) return false;

  const RECT& whole = pDst->rcRect;
  RECT c = pClip ? *pClip : whole;
  c.left = std::max(c.left, whole.left);
  c.top = std::max(c.top, whole.top);
  c.right = std::min(c.right, whole.right);
  c.bottom = std::min(c.bottom, whole.bottom);
  // A clip lying wholly outside the destination leaves an empty rectangle and draws nothing.
  if (c.left >= c.right || c.top >= c.bottom) return false;
  out.clip = c;

  const RECT& sr = pSrc->rcRect;
  for (int i = 0; i < count; ++i) {
    if (!InLimit(dstPoints[i])) return false;
    const POINT& s = srcPoints[i];
    // Source corners must lie inside the source rectangle so that the walk never reads pixels
    // outside it.
    if (s.x < sr.left || s.x >= sr.right || s.y < sr.top || s.y >= sr.bottom) {
      ErrorLog.Out(SJ("PolygonScanLoopで転送元の点(%d, %d)が転送元プレーン(%d x %d)の外にある"), int(s.x), int(s.y),
                   int(sr.right), int(sr.bottom));
      return false;
    }
  }

  // Top: the highest point, leftmost among equals; bottom: the lowest, rightmost among equals.
  int t = 0, b = 0;
  for (int i = 1; i < count; ++i) {
    const POINT& p = dstPoints[i];
    if (p.y < dstPoints[t].y || (p.y == dstPoints[t].y && p.x < dstPoints[t].x)) t = i;
    else if (p.y > dstPoints[b].y || (p.y == dstPoints[b].y && p.x > dstPoints[b].x)) b = i;
  }
  const int yTop = dstPoints[t].y, yBottom = dstPoints[b].y;
  // A polygon flat on one row covers no area.
  if (yTop == yBottom) return false;

  const POINT& T = dstPoints[t];
  const POINT& N = dstPoints[(t + 1) % count];
  const POINT& P = dstPoints[(t + count - 1) % count];
  // Cross product of the edges from the top vertex to its next and previous neighbours; its sign
  // says which neighbour lies on the left. With T (0,0), N (10,10) and P (-10,10): 10*(-10) -
  // 10*10 = -200, so ldir is -1 and the left chain walks toward P.
  const int64_t orient = (int64_t(N.y) - T.y) * (int64_t(P.x) - T.x) - (int64_t(P.y) - T.y) * (int64_t(N.x) - T.x);
  const int ldir = orient > 0 ? 1 : -1;
  const int rdir = -ldir;
  // A horizontal top or bottom edge belongs to neither chain.
  int rightStart = (t + rdir + count) % count;
  if (dstPoints[rightStart].y != yTop) rightStart = t;
  // In the same way, the left chain stops at the neighbour sharing the bottom row, so a flat
  // bottom edge is left out.
  int leftEnd = (b - ldir + count) % count;
  if (dstPoints[leftEnd].y != yBottom) leftEnd = b;

  out.left.clear();
  out.right.clear();
  if (!FillChain(srcPoints, dstPoints, count, t, leftEnd, ldir, out.left)) return false;
  if (!FillChain(srcPoints, dstPoints, count, rightStart, b, rdir, out.right)) return false;

  out.yTop = yTop;
  out.yFirst = std::max(yTop, int(c.top));
  // The row of the bottom vertex is drawn, while clip.bottom is exclusive.
  out.yLast = std::min(yBottom, int(c.bottom) - 1);
  return out.yFirst <= out.yLast;
}

void StartChainInside(ChainWalk& w, const std::vector<Edge>& edges, int row, int f) {
  // Defaults to the last edge, which is not tested in the loop, when no earlier edge spans the
  // row.
  size_t k = edges.size() - 1;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    if (edges[i].ya <= row && row < edges[i].yb) {
      k = i;
      break;
    }
  }
  w.Start(edges[k], f);
  // Steps from the edge's start row down to row, so that the next Advance lands on the first row
  // drawn.
  w.Step(int64_t(row) - edges[k].ya);
  // Edges after k start on their own first row during Advance.
  w.next = k + 1;
}

}  // namespace polygon_scan
