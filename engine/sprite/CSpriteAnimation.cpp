/*
 * Moves a play head over a motion table that it does not own. SetChara attaches the table, and
 * SetMotion points m_lpMotion at one entry in it. Next and SetFrameNo move the frame number, and
 * the draw calls blit whatever GetFrame returns. A null m_lpMotion means there is no current
 * frame.
 */
#include "engine/sprite/CSpriteAnimation.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

void CSpriteAnimation::SetChara(CSpriteMotion* lpMotionTable) {
  m_lpMotionTable = lpMotionTable;
  m_lpMotion = lpMotionTable;
  m_nMotionNo = 0;
  m_nFrame = 0;
}

void CSpriteAnimation::SetMotion(int n) {
  // Selecting the same motion again keeps the current frame.
  if (n != m_nMotionNo) m_nFrame = 0;
  m_nMotionNo = n;
  const int size = CSpriteMotion::GetTableSize(m_lpMotionTable);
  // A table size of 0 or less skips the upper bound, so only negative numbers are rejected.
  if (!m_lpMotionTable || n < 0 || (size > 0 && n >= size)) {
    if (m_lpMotionTable)
      ErrorLog.Out(SJ("CSpriteAnimation::SetMotionで番号(%d)が範囲外(%d個)"), n, size);
    m_lpMotion = nullptr;
    return;
  }
  m_lpMotion = m_lpMotionTable + n;
}

int CSpriteAnimation::Next() {
  const int count = m_lpMotion ? m_lpMotion->GetFrameCount() : 0;
  // With a frame count of 3, the frame goes 0→1→2→0. With no motion the count is 0, and the frame
  // stays 0.
  if (++m_nFrame >= count) m_nFrame = 0;
  return count;
}

void CSpriteAnimation::SetFrameNo(int n) {
  const int count = m_lpMotion ? m_lpMotion->GetFrameCount() : 0;
  m_nFrame = n >= 0 && n < count ? n : 0;
}

SpriteFrame* CSpriteAnimation::GetFrame() { return m_lpMotion ? m_lpMotion->GetFrame(m_nFrame) : nullptr; }

void CSpriteAnimation::GetOffset(int* x, int* y) const {
  if (x) *x = m_nOffsetX;
  if (y) *y = m_nOffsetY;
}

void CSpriteAnimation::DrawNoNext(CAbstractPlane* lpDst, int x, int y, const RECT* clip) {
  if (!m_bVisible || !lpDst) return;
  const SpriteFrame* f = GetFrame();
  if (!f || !f->lpPlane) return;
  const int X = x + f->nOffsetX + m_nOffsetX;
  const int Y = y + f->nOffsetY + m_nOffsetY;
  // Only a bOpaque of exactly 1 takes the opaque blit.
  if (f->bOpaque == 1)
    lpDst->BltOpaque(f->lpPlane, X, Y, &f->rcSrc, nullptr, clip);
  else
    lpDst->BltTransparent(f->lpPlane, X, Y, &f->rcSrc, nullptr, clip);
}

int CSpriteAnimation::Draw(CAbstractPlane* lpDst, int x, int y, const RECT* clip) {
  DrawNoNext(lpDst, x, y, clip);
  return Next();
}
