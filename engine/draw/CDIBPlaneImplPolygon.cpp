// Geometric blitters of the 32-bit plane: the textured quadrilateral fill, its rectangle
// forms, rotate-and-zoom, and the displacement (wave) blit.
//
// The fill steps in 20-bit fixed point held in 64 bits, so that coordinates well beyond the
// classic +-2048 neither overflow nor wrap; rows and spans outside the clip are stepped over
// in one go, so a huge quadrilateral costs no more than the clip it covers.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/CWaveMap.h"
#include "engine/draw/ClipRectToPlane.h"
#include "engine/foundation/CCosTable.h"

#include <algorithm>
#include <cstdint>

namespace {

// First neighbour, second neighbour, opposite vertex of a quadrilateral given as top-left,
// top-right, bottom-left, bottom-right.
constexpr int kNeighbours[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 3, 1}, {1, 2, 0}};

// Points beyond this are refused (nothing drawn): the 20-bit products must fit 64 bits.
constexpr int64_t kMaxCoord = int64_t(1) << 20;

struct Edge {
  int64_t x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;

  // The edge from vertex p to q; x continues unless setX.
  void Start(const POINT& dp, const POINT& dq, const POINT& sp, const POINT& sq, bool setX) {
    if (setX) x = int64_t(dp.x) * (1 << 20);
    u = int64_t(sp.x) * (1 << 20);
    v = int64_t(sp.y) * (1 << 20);
    const int64_t h = int64_t(dq.y) - dp.y;
    if (h <= 0) return;
    dx = (int64_t(dq.x) - dp.x) * (1 << 20) / h;
    du = (int64_t(sq.x) - sp.x) * (1 << 20) / h;
    dv = (int64_t(sq.y) - sp.y) * (1 << 20) / h;
  }
  void Advance(int64_t rows) {
    x += rows * dx;
    u += rows * du;
    v += rows * dv;
  }
};

bool InRange(const POINT* p) {
  for (int i = 0; i < 4; ++i)
    if (p[i].x < -kMaxCoord || p[i].x > kMaxCoord || p[i].y < -kMaxCoord || p[i].y > kMaxCoord) return false;
  return true;
}

void RectCorners(const RECT& r, int inset, POINT* out) {
  // An inset edge at INT_MIN would wrap to the far side; beyond kMaxCoord nothing is drawn.
  const LONG right = LONG(std::max<int64_t>(int64_t(r.right) - inset, INT32_MIN));
  const LONG bottom = LONG(std::max<int64_t>(int64_t(r.bottom) - inset, INT32_MIN));
  out[0] = {r.left, r.top};
  out[1] = {right, r.top};
  out[2] = {r.left, bottom};
  out[3] = {right, bottom};
}

}  // namespace

namespace {

// The fill, keyed or not.
void FillQuad(DWORD* const* dstLines, const RECT& clip, const CDIBPlaneImpl* s, const POINT* sp, const POINT* dp,
              int spanMode, bool keyed) {
  if (!InRange(sp) || !InRange(dp)) return;
  int order[4] = {0, 1, 2, 3};
  std::sort(order, order + 4, [dp](int a, int b) {
    return dp[a].y != dp[b].y ? dp[a].y < dp[b].y : dp[a].x < dp[b].x;
  });
  const int T = order[0], A = kNeighbours[T][0], B = kNeighbours[T][1], O = kNeighbours[T][2];
  const int64_t c = (int64_t(dp[A].y) - dp[T].y) * (int64_t(dp[B].x) - dp[T].x) -
                    (int64_t(dp[B].y) - dp[T].y) * (int64_t(dp[A].x) - dp[T].x);
  const int R = c < 0 ? A : B, L = c < 0 ? B : A;
  const int V1 = order[1], V2 = order[2];
  if (V1 == O) return;  // crossed or folded

  const int64_t y0 = dp[order[0]].y, y1 = dp[V1].y, y2 = dp[V2].y, y3 = dp[order[3]].y;
  Edge left, right;
  left.Start(dp[T], dp[L], sp[T], sp[L], true);
  right.Start(dp[T], dp[R], sp[T], sp[R], true);
  if (y1 == y0) right.x = int64_t(dp[R].x) * (1 << 20);

  const int sw = s->GetRect()->right, sh = s->GetRect()->bottom;
  DWORD* const* srcLines = s->GetLineTable();
  const DWORD key = s->GetColorKey();
  const int64_t m = spanMode == 0 ? (int64_t(1) << 20) : 0;
  int64_t du = 0, dv = 0;
  constexpr int64_t kFrac = (int64_t(1) << 20) - 1;

  auto drawRow = [&](int64_t row) {
    const int64_t xl = left.x & ~kFrac, xr = right.x & ~kFrac;
    int64_t n = (xr - xl) >> 20;
    if (n <= 0) return;
    if (n > 1) {
      du = (left.u - right.u) * (1 << 20) / ((n << 20) - m);
      dv = (left.v - right.v) * (1 << 20) / ((n << 20) - m);
    }
    int64_t px = xl >> 20;
    if (px + n > clip.right) n -= px + n - clip.right;
    if (n <= 0) return;
    int64_t u = left.u, v = left.v;
    if (px < clip.left) {
      const int64_t k = clip.left - px;
      if (k >= n) return;
      u -= k * du, v -= k * dv, px += k, n -= k;
    }
    DWORD* d = dstLines[uint32_t(row)];
    for (int64_t i = 0; i < n; ++i, u -= du, v -= dv) {
      const int64_t su = u >> 20, sv = v >> 20;
      if (su < 0 || su >= sw || sv < 0 || sv >= sh) continue;
      const DWORD p = srcLines[uint32_t(sv)][su];
      if (keyed && p == key) continue;
      d[px + i] = p;
    }
  };
  // Rows [from, to) with the current edges; those outside the clip are stepped in one go.
  auto runRows = [&](int64_t from, int64_t to) {
    if (from >= to) return;
    const int64_t a = std::max<int64_t>(from, clip.top), b = std::min<int64_t>(to, clip.bottom);
    if (a >= b) {
      left.Advance(to - from), right.Advance(to - from);
      return;
    }
    left.Advance(a - from), right.Advance(a - from);
    for (int64_t row = a; row < b; ++row) {
      left.Advance(1), right.Advance(1);
      drawRow(row);
    }
    left.Advance(to - b), right.Advance(to - b);
  };

  runRows(y0, y1);
  if (V1 == L) {
    left.Start(dp[L], dp[O], sp[L], sp[O], false);
    runRows(y1, y2);
    if (V2 == R)
      right.Start(dp[R], dp[O], sp[R], sp[O], false);
    else
      left.Start(dp[O], dp[R], sp[O], sp[R], false);
  } else {
    right.Start(dp[R], dp[O], sp[R], sp[O], false);
    runRows(y1, y2);
    if (V2 == L)
      left.Start(dp[L], dp[O], sp[L], sp[O], false);
    else
      right.Start(dp[O], dp[L], sp[O], sp[L], false);
  }
  runRows(y2, y3);
}

}  // namespace

int CDIBPlaneImpl::PolygonBlt(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip,
                              int spanMode, bool keyed) {
  const CDIBPlaneImpl* s = src ? src->GetImpl() : nullptr;
  if (!m_lpPixels || !s || !s->GetBits() || !srcPoints || !dstPoints) return 0;
  // The clip is cut to this plane: a clip reaching outside it must not write there.
  RECT c;
  ClipRectToPlane(&m_rcRect, &c, clip);
  if (IsRectEmptyOrInverted(c)) return 0;
  FillQuad(m_Lines.get(), c, s, srcPoints, dstPoints, spanMode, keyed);
  return 0;
}

int CDIBPlaneImpl::PolygonBltTransparent(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints,
                                         const RECT* clip, int spanMode) {
  return PolygonBlt(src, srcPoints, dstPoints, clip, spanMode, true);
}

int CDIBPlaneImpl::PolygonBltOpaque(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints,
                                    const RECT* clip, int spanMode) {
  return PolygonBlt(src, srcPoints, dstPoints, clip, spanMode, false);
}

int CDIBPlaneImpl::PolygonBltTransparentFromRect(CDIBPlane* src, const RECT* srcRect, const POINT* dstPoints,
                                                 const RECT* clip) {
  if (!src || !src->GetImpl()) return 0;
  POINT sp[4];
  RectCorners(srcRect ? *srcRect : *src->GetImpl()->GetRect(), 1, sp);
  return PolygonBltTransparent(src, sp, dstPoints, clip, 0);
}

int CDIBPlaneImpl::PolygonBltTransparentToRect(CDIBPlane* src, const POINT* srcPoints, const RECT* dstRect,
                                               const RECT* clip) {
  POINT dp[4];
  RectCorners(dstRect ? *dstRect : m_rcRect, 1, dp);
  return PolygonBltTransparent(src, srcPoints, dp, clip, 1);
}

int CDIBPlaneImpl::PolygonBltOpaqueFromRect(CDIBPlane* src, const RECT* srcRect, const POINT* dstPoints,
                                            const RECT* clip) {
  if (!src || !src->GetImpl()) return 0;
  POINT sp[4];
  RectCorners(srcRect ? *srcRect : *src->GetImpl()->GetRect(), 0, sp);
  return PolygonBltOpaque(src, sp, dstPoints, clip, 0);
}

int CDIBPlaneImpl::PolygonBltOpaqueToRect(CDIBPlane* src, const POINT* srcPoints, const RECT* dstRect,
                                          const RECT* clip) {
  POINT dp[4];
  RectCorners(dstRect ? *dstRect : m_rcRect, 0, dp);
  return PolygonBltOpaque(src, srcPoints, dp, clip, 1);
}

namespace {

// The four corners of the zoomed box at (x, y), turned about the anchor.
bool RotatedCorners(CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom, int anchor,
                    POINT* out) {
  static CCosTable s_Cos;  // filled on first use
  int64_t w = 0, h = 0;
  if (srcRect) {
    // Extreme rectangles are wider than an int: the size is taken in 64 bits and clamped to
    // what the fill can reach anyway.
    w = std::clamp<int64_t>(int64_t(srcRect->right) - srcRect->left, -kMaxCoord * 2, kMaxCoord * 2);
    h = std::clamp<int64_t>(int64_t(srcRect->bottom) - srcRect->top, -kMaxCoord * 2, kMaxCoord * 2);
  } else {
    if (!src) return false;
    int sw = 0, sh = 0;
    src->GetSize(&sw, &sh);
    w = sw, h = sh;
  }
  // a * zoom / 0x10000 rounded half away from zero, as MulDiv does, without its int result.
  auto zoomed = [zoom](int64_t a) {
    const int64_t p = a * zoom, q = p / 0x10000, rem = p % 0x10000;
    return 2 * (rem < 0 ? -rem : rem) >= 0x10000 ? q + (p < 0 ? -1 : 1) : q;
  };
  const int64_t zw = zoomed(w), zh = zoomed(h);
  int64_t px = 0, py = 0;
  switch (unsigned(anchor)) {
    case 1: px = zw; break;
    case 2: py = zh; break;
    case 3: px = zw, py = zh; break;
    case 4: px = zw >> 1, py = zh >> 1; break;
    default: break;  // 0, and undefined anchors turn about the top-left corner
  }
  px += x, py += y;
  const int64_t cx[4] = {x, int64_t(x) + zw, x, int64_t(x) + zw};
  const int64_t cy[4] = {y, y, int64_t(y) + zh, int64_t(y) + zh};
  const unsigned turn = 0u - unsigned(angle);
  const int64_t C = CosTable[turn & 511], S = CosTable[(turn - 128u) & 511];
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = cx[i] - px, dy = cy[i] - py;
    const int64_t ox = px + ((C * dx - S * dy) >> 16), oy = py + ((C * dy + S * dx) >> 16);
    // Points beyond the fill's range draw nothing; clamping keeps them out of it.
    out[i].x = LONG(std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX));
    out[i].y = LONG(std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX));
  }
  return true;
}

}  // namespace

int CDIBPlaneImpl::RotateBltTransparent(CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                        int anchor, const RECT* clip) {
  POINT dp[4];
  if (!RotatedCorners(src, srcRect, x, y, angle, zoom, anchor, dp)) return 0;
  return PolygonBltTransparentFromRect(src, srcRect, dp, clip);
}

int CDIBPlaneImpl::RotateBltOpaque(CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                   int anchor, const RECT* clip) {
  POINT dp[4];
  if (!RotatedCorners(src, srcRect, x, y, angle, zoom, anchor, dp)) return 0;
  return PolygonBltOpaqueFromRect(src, srcRect, dp, clip);
}

int CDIBPlaneImpl::WaveBlt(CDIBPlane* src, CWaveMap* map, int x, int y, const RECT* srcRect, const RECT* clip) {
  if (!map) return 0;
  const int64_t ox = srcRect ? srcRect->left : 0, oy = srcRect ? srcRect->top : 0;
  if (SetupBlt(src, x, y, srcRect, nullptr, clip) != 0) return 0;
  const CDIBPlaneImpl* s = src->GetImpl();
  const int sw = s->GetRect()->right, sh = s->GetRect()->bottom;
  DWORD* const* srcLines = s->GetLineTable();
  POINT* const* rows = map->GetRows();
  const RECT& sr = m_Scratch.rcSrc;
  const RECT& dr = m_Scratch.rcDst;
  for (int i = dr.top; i < dr.bottom; ++i) {
    const int64_t mr = sr.top - oy + (i - dr.top);
    // A map smaller than the source rectangle leaves the rest as it was.
    if (mr < 0 || mr >= map->GetHeight()) continue;
    const POINT* offsets = rows[mr];
    DWORD* d = m_Lines[uint32_t(i)];
    for (int j = dr.left; j < dr.right; ++j) {
      const int64_t mc = sr.left - ox + (j - dr.left);
      if (mc < 0 || mc >= map->GetWidth()) continue;
      // Displaced samples outside the source are skipped, not read.
      const int64_t sx = int64_t(sr.left) + (j - dr.left) + offsets[mc].x;
      const int64_t sy = int64_t(sr.top) + (i - dr.top) + offsets[mc].y;
      if (sx < 0 || sx >= sw || sy < 0 || sy >= sh) continue;
      d[j] = srcLines[uint32_t(sy)][sx];
    }
  }
  return 0;
}
