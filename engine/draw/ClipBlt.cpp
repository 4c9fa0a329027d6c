#include "engine/draw/ClipBlt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Intermediate sums of positions and sizes are done in 64 bits: positions near the int
// range plus a size would otherwise wrap.
LONG Clamp32(int64_t v) {
  if (v > std::numeric_limits<LONG>::max()) return std::numeric_limits<LONG>::max();
  if (v < std::numeric_limits<LONG>::min()) return std::numeric_limits<LONG>::min();
  return (LONG)v;
}

struct Rect64 {
  int64_t left, top, right, bottom;
};

Rect64 Widen(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT Narrow(const Rect64& r) { return {Clamp32(r.left), Clamp32(r.top), Clamp32(r.right), Clamp32(r.bottom)}; }

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  return -FloorDiv(-a, b);
}

// One axis of a stretched blit. Restricts [clipLo, clipHi) to the destination pixels whose
// source pixel lies inside [planeLo, planeHi), then runs the catch-up. Returns false when
// nothing is left.
struct AxisOut {
  int64_t srcLo, dstLo, dstHi;
  int64_t err;
};

bool StretchAxis(int64_t pos, int64_t srcLo, int64_t sw, int64_t dw, int64_t clipLo, int64_t clipHi,
                 int64_t planeLo, int64_t planeHi, AxisOut* out) {
  // Destination pixel i shows source srcLo + floor((i * sw + m - 1) / dw), m = max(sw mod dw, 1).
  // That is monotonic in i, so the pixels that read inside the plane form one run.
  const int64_t m = std::max<int64_t>(sw % dw, 1);
  const int64_t c0 = planeLo - srcLo;       // first valid source offset
  int64_t c1 = planeHi - 1 - srcLo;   // last valid source offset
  if (c1 < 0 || c0 > sw - 1 || c0 > c1) return false;
  c1 = std::min(c1, sw - 1);  // no pixel reads beyond sw - 1 anyway; keeps the products small
  const int64_t iMin = c0 <= 0 ? 0 : CeilDiv(c0 * dw - m + 1, sw);
  const int64_t iMax = std::min<int64_t>(FloorDiv((c1 + 1) * dw - m, sw), dw - 1);
  clipLo = std::max(clipLo, pos + iMin);
  clipHi = std::min(clipHi, pos + iMax + 1);

  int64_t lo = pos;
  int64_t hi = pos + dw;
  int64_t err = -dw;
  const int64_t k = clipLo - pos;
  if (k > 0) {
    if (k >= dw) return false;  // the whole run lies before the clip
    const int64_t a = (k * sw) / dw;
    err = k * sw - a * dw - dw;
    srcLo += a;
    lo = clipLo;
  }
  hi = std::min(hi, clipHi);
  if (lo >= hi) return false;
  out->srcLo = srcLo;
  out->dstLo = lo;
  out->dstHi = hi;
  out->err = err;
  return true;
}

}  // namespace

int ClipBlt(const SurfaceInfo* pDst, const SurfaceInfo* pSrc, int x, int y, ClipRecord* pOut,
            const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  Rect64 s = Widen(pSrcRect ? *pSrcRect : pSrc->rcRect);
  const int64_t sw = s.right - s.left;
  const int64_t sh = s.bottom - s.top;
  const int64_t dw = pDstSize ? pDstSize[0] : sw;
  const int64_t dh = pDstSize ? pDstSize[1] : sh;

  const Rect64 z = Widen(pDst->rcRect);
  Rect64 c = Widen(pClip ? *pClip : pDst->rcRect);
  c.left = std::max(c.left, z.left);
  c.top = std::max(c.top, z.top);
  c.right = std::min(c.right, z.right);
  c.bottom = std::min(c.bottom, z.bottom);
  pOut->rcClip = Narrow(c);

  const Rect64 plane = Widen(pSrc->rcRect);

  if (dw == sw && dh == sh) {
    pOut->bUnscaled = 1;
    int64_t dx = x;
    int64_t dy = y;
    // A source rectangle reaching outside its plane keeps only the part that exists.
    if (s.left < plane.left) {
      dx += plane.left - s.left;
      s.left = plane.left;
    }
    if (s.top < plane.top) {
      dy += plane.top - s.top;
      s.top = plane.top;
    }
    s.right = std::min(s.right, plane.right);
    s.bottom = std::min(s.bottom, plane.bottom);

    Rect64 d = {dx, dy, dx + (s.right - s.left), dy + (s.bottom - s.top)};
    if (c.left > d.left) {
      s.left += c.left - d.left;
      d.left = c.left;
    }
    if (c.top > d.top) {
      s.top += c.top - d.top;
      d.top = c.top;
    }
    if (d.right > c.right) {
      s.right -= d.right - c.right;
      d.right = c.right;
    }
    if (d.bottom > c.bottom) {
      s.bottom -= d.bottom - c.bottom;
      d.bottom = c.bottom;
    }
    pOut->rcSrc = Narrow(s);
    pOut->rcDst = Narrow(d);
    return (s.left >= s.right || s.top >= s.bottom) ? 1 : 0;
  }

  pOut->bUnscaled = 0;
  pOut->rcSrc = Narrow(s);
  pOut->rcDst = {Clamp32(x), Clamp32(y), Clamp32(x + dw), Clamp32(y + dh)};
  // Negative or empty sizes leave nothing; sizes beyond the int range are nonsense.
  const int64_t kMax = std::numeric_limits<LONG>::max();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || sw > kMax || sh > kMax) return 1;

  AxisOut ax, ay;
  if (!StretchAxis(x, s.left, sw, dw, c.left, c.right, plane.left, plane.right, &ax)) return 1;
  if (!StretchAxis(y, s.top, sh, dh, c.top, c.bottom, plane.top, plane.bottom, &ay)) return 1;

  s.left = ax.srcLo;
  s.top = ay.srcLo;
  pOut->rcSrc = Narrow(s);
  pOut->rcDst = Narrow({ax.dstLo, ay.dstLo, ax.dstHi, ay.dstHi});

  pOut->nDenX = (LONG)dw;
  pOut->nStepX = (LONG)(sw / dw);
  pOut->nRemX = (LONG)(sw - (sw / dw) * dw);
  pOut->nErrX = (LONG)(ax.err - 1);
  pOut->nDenY = (LONG)dh;
  pOut->nStepY = (LONG)(sh / dh);
  pOut->nRemY = (LONG)(sh - (sh / dh) * dh);
  pOut->nErrY = (LONG)(ay.err - 1);
  return 0;
}
