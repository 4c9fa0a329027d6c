// Clipping and stretch stepping of the 32-bit plane's two-plane blitters.
//
// All arithmetic is 64-bit so that any position, size or source rectangle clips without
// overflow; only rectangles that lie inside both planes are stored in the scratch.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/ClipRectToPlane.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stretched sizes above this are refused: twice the size must fit the 32-bit stepping terms.
constexpr int64_t kMaxStretch = int64_t(1) << 29;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

int CDIBPlaneImpl::SetupBlt(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                            const RECT* clip) {
  return SetupBltCommon(src, x, y, srcRect, dstSize, clip, false);
}

int CDIBPlaneImpl::SetupBltMirror(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                  const RECT* clip) {
  return SetupBltCommon(src, x, y, srcRect, dstSize, clip, true);
}

int CDIBPlaneImpl::SetupBltCommon(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                  const RECT* clip, bool mirror) {
  CDIBPlaneImpl* s = src ? src->GetImpl() : nullptr;
  if (!m_lpPixels || !s || !s->GetBits()) return 1;
  const RECT& sPlane = *s->GetRect();
  RECT sr = srcRect ? *srcRect : sPlane;
  if (sr.right < sr.left || sr.bottom < sr.top) return 1;

  // The caller's clip is cut to this plane on a copy: its rectangle stays as it was given.
  RECT cr;
  ClipRectToPlane(&m_rcRect, &cr, clip);
  if (IsRectEmptyOrInverted(cr)) return 1;

  int64_t sl = sr.left, st = sr.top, srr = sr.right, sb = sr.bottom;
  int64_t sw = srr - sl, sh = sb - st;
  int64_t dx = x, dy = y;

  const bool unscaled = !dstSize || (dstSize[0] == sw && dstSize[1] == sh);
  if (unscaled) {
    // A source rectangle reaching outside the source plane loses the part outside, and the
    // destination moves with it, so that every drawn pixel keeps its place.
    if (sl < sPlane.left) {
      if (!mirror) dx += sPlane.left - sl;
      sl = sPlane.left;
    }
    if (srr > sPlane.right) {
      if (mirror) dx += srr - sPlane.right;
      srr = sPlane.right;
    }
    if (st < sPlane.top) {
      dy += sPlane.top - st;
      st = sPlane.top;
    }
    if (sb > sPlane.bottom) sb = sPlane.bottom;
    sw = srr - sl;
    sh = sb - st;

    int64_t dl = dx, dt = dy, dr = dx + sw, db = dy + sh;
    if (cr.left > dl) {
      if (mirror)
        srr -= cr.left - dl;
      else
        sl += cr.left - dl;
      dl = cr.left;
    }
    if (cr.top > dt) {
      st += cr.top - dt;
      dt = cr.top;
    }
    if (dr - cr.right > 0) {
      if (mirror)
        sl += dr - cr.right;
      else
        srr -= dr - cr.right;
      dr = cr.right;
    }
    if (db - cr.bottom > 0) {
      sb -= db - cr.bottom;
      db = cr.bottom;
    }
    if (sl >= srr || st >= sb || dl >= dr || dt >= db) return 1;
    m_Scratch.bUnscaled = 1;
    m_Scratch.rcSrc = RECT{LONG(sl), LONG(st), LONG(srr), LONG(sb)};
    m_Scratch.rcDst = RECT{LONG(dl), LONG(dt), LONG(dr), LONG(db)};
    return 0;
  }

  // Stretched: the source rectangle must lie inside the source plane (the stepping would
  // otherwise read outside it), and a negative, empty or absurd size draws nothing.
  const int64_t dw = dstSize[0], dh = dstSize[1];
  if (dw <= 0 || dh <= 0 || dw > kMaxStretch || dh > kMaxStretch) return 1;
  if (sl < sPlane.left || st < sPlane.top || srr > sPlane.right || sb > sPlane.bottom) return 1;
  if (sw <= 0 || sh <= 0) return 1;

  int64_t dl = dx, dt = dy, dr = dx + dw, db = dy + dh;
  int64_t stepX, remX, denX, errX, stepY, remY, denY, errY;
  if (!mirror) {
    stepX = sw / dw, remX = sw % dw, denX = dw, errX = -dw - 1;
    stepY = sh / dh, remY = sh % dh, denY = dh, errY = -dh - 1;
    if (cr.left > dl) {
      const int64_t c = cr.left - dl;
      const int64_t q = c * remX >= 1 ? FloorDiv(c * remX - 1, dw) : 0;
      sl += c * stepX + q;
      errX += c * remX - q * dw;
      dl = cr.left;
    }
    if (cr.top > dt) {
      const int64_t c = cr.top - dt;
      const int64_t q = c * remY >= 1 ? FloorDiv(c * remY - 1, dh) : 0;
      st += c * stepY + q;
      errY += c * remY - q * dh;
      dt = cr.top;
    }
  } else {
    stepX = (2 * sw) / (2 * dw), remX = (2 * sw) % (2 * dw), denX = 2 * dw, errX = -dw - 1;
    stepY = (2 * sh) / (2 * dh), remY = (2 * sh) % (2 * dh), denY = 2 * dh, errY = -dh - 1;
    if (cr.left > dl) {
      const int64_t c = cr.left - dl;
      const int64_t q = FloorDiv(c * remX + dw - 1, 2 * dw);
      srr -= c * stepX + q;
      errX += c * remX - q * 2 * dw;
      dl = cr.left;
    }
    if (cr.top > dt) {
      const int64_t c = cr.top - dt;
      const int64_t q = FloorDiv(c * remY + dh - 1, 2 * dh);
      st += c * stepY + q;
      errY += c * remY - q * 2 * dh;
      dt = cr.top;
    }
  }
  dr = std::min<int64_t>(dr, cr.right);
  db = std::min<int64_t>(db, cr.bottom);
  if (sl >= srr || st >= sb || dl >= dr || dt >= db) return 1;
  m_Scratch.bUnscaled = 0;
  m_Scratch.rcSrc = RECT{LONG(sl), LONG(st), LONG(srr), LONG(sb)};
  m_Scratch.rcDst = RECT{LONG(dl), LONG(dt), LONG(dr), LONG(db)};
  m_Scratch.nErrX = LONG(errX), m_Scratch.nRemX = LONG(remX), m_Scratch.nDenX = LONG(denX),
  m_Scratch.nStepX = LONG(stepX);
  m_Scratch.nErrY = LONG(errY), m_Scratch.nRemY = LONG(remY), m_Scratch.nDenY = LONG(denY),
  m_Scratch.nStepY = LONG(stepY);
  return 0;
}
