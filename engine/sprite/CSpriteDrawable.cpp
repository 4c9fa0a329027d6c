/*
 * Wraps a CGameSpriteAnimation with the state game objects set on a sprite: the attached character
 * and motion, the current frame's size and its scaled draw size, alpha, visibility and a solid
 * flag. SetSprite attaches a character. SetSpriteNo then picks a motion, takes its frame size and
 * resets the scale, so SetScale has to come after it. Each draw call passes the animation to a
 * SpriteDraw function chosen by the solid flag and the mode. It then steps the animation through
 * Advance or AdvanceOnce.
 */
#include "engine/sprite/CSpriteDrawable.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/sjis.h"

#include <climits>

namespace {

constexpr DWORD kWhite = 0xFFFFFF;

// Uses 16.16 fixed point, where 0x10000 is 1.0. Side 100 at 0x8000 gives 50, and at 0x18000 gives
// 150. The 64-bit product is clamped back into the int range.
int ScaleSide(int side, int scale) {
  const int64_t v = ((int64_t)side * scale) >> 16;
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v;
}

}  // namespace

CSpriteDrawable::~CSpriteDrawable() { m_lpSpriteBase = nullptr; }

void CSpriteDrawable::GetSize(int* width, int* height) {
  if (width) *width = m_nSpriteWidth;
  if (height) *height = m_nSpriteHeight;
}

void CSpriteDrawable::GetDrawSize(int* width, int* height) {
  if (width) *width = m_nDrawWidth;
  if (height) *height = m_nDrawHeight;
}

// Both axes get the same scale. A later SetSpriteNo overwrites the scale and both draw sizes.
void CSpriteDrawable::SetScale(int scale) {
  m_nScaleX = m_nScaleY = scale;
  m_nDrawWidth = ScaleSide(m_nSpriteWidth, scale);
  m_nDrawHeight = ScaleSide(m_nSpriteHeight, scale);
}

void CSpriteDrawable::GetScale(int* scale) {
  if (scale) *scale = m_nScaleX;
}

void CSpriteDrawable::SetAlpha(int alpha) { m_nAlpha = alpha; }
int CSpriteDrawable::GetAlpha() { return m_nAlpha; }
void CSpriteDrawable::SetAlphaSpeed(int speed) { m_nAlphaSpeed = speed; }
int CSpriteDrawable::GetAlphaSpeed() { return m_nAlphaSpeed; }
void CSpriteDrawable::SetVisible(bool bVisible) { m_bVisible = bVisible ? 1 : 0; }
bool CSpriteDrawable::IsVisible() { return m_bVisible != 0; }
void CSpriteDrawable::SetSolid(bool bSolid) { m_bSolid = bSolid ? 1 : 0; }

void CSpriteDrawable::SetSprite(int nSpriteLoader, CSpriteMotion* lpSpriteBase,
                                CRingPtr<CSpriteChara> lpSpriteChara) {
  // Null parts are stored anyway. SetSpriteNo then refuses to act while either one is null.
  if (!lpSpriteBase) ErrorLog.Out(SJ("CSpriteDrawable::SetSpriteで lpSpriteBaseがNULL"));
  if (!lpSpriteChara) ErrorLog.Out(SJ("CSpriteDrawable::SetSpriteで lpSpriteCharaがNULL"));
  m_nSpriteLoader = nSpriteLoader;
  m_lpSpriteBase = lpSpriteBase;
  m_lpSpriteChara = lpSpriteChara;
  // The animation uses lpSpriteBase as its table, so motion n is lpSpriteBase + n.
  m_Anim.SetChara(lpSpriteBase);
}

void CSpriteDrawable::SetSpriteNo(int nSpriteNo) {
  if (!m_lpSpriteBase) {
    ErrorLog.Out(SJ("CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL"));
    return;
  }
  if (!m_lpSpriteChara) {
    ErrorLog.Out(SJ("CSpriteDrawable::SetSpriteNoで m_lpSpriteCharaがNULL"));
    return;
  }
  // The bound is the character's motion count, checked before the animation sees the number.
  if (nSpriteNo < 0 || nSpriteNo >= m_lpSpriteChara->GetSpriteMax()) {
    ErrorLog.Out(SJ("CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=%d nNo=%d)"), m_nSpriteLoader,
                 nSpriteNo);
    return;
  }
  m_nSpriteNo = nSpriteNo;
  m_Anim.SetMotion(nSpriteNo);
  // While the animation is hidden, the motion changes but the size, scale and draw size keep their
  // old values.
  if (!m_Anim.IsVisible()) return;
  const SpriteFrame* f = m_Anim.GetFrame();
  // With no current frame, the size is 0 by 0.
  m_nSpriteWidth = f ? f->rcSrc.right - f->rcSrc.left : 0;
  m_nSpriteHeight = f ? f->rcSrc.bottom - f->rcSrc.top : 0;
  m_nScaleX = m_nScaleY = 0x10000;
  m_nDrawWidth = m_nSpriteWidth;
  m_nDrawHeight = m_nSpriteHeight;
}

void CSpriteDrawable::Advance() {
  if (m_bAutoAdvance) m_Anim.Next();
}

void CSpriteDrawable::AdvanceOnce() {
  if (!m_bAutoAdvance) return;
  const int before = m_Anim.GetFrameNo();
  m_Anim.Next();
  // Wrapping back to the start means the last frame was shown: stay on it.
  if (m_Anim.GetFrameNo() == 0) m_Anim.SetFrameNo(before);
}

void CSpriteDrawable::Draw(int x, int y, const int* dstSize) {
  if (!m_bVisible) return;
  // Solid mode fills the shape in white and does not pass dstSize on.
  if (m_bSolid)
    FillShapeBltSprite(&m_Anim, x, y, kWhite);
  else
    BltSprite(&m_Anim, x, y, dstSize);
  Advance();
}

void CSpriteDrawable::DrawOnce(int x, int y, const int* dstSize) {
  if (!m_bVisible) return;
  if (m_bSolid)
    FillShapeBltSprite(&m_Anim, x, y, kWhite);
  else
    BltSprite(&m_Anim, x, y, dstSize);
  AdvanceOnce();
}

void CSpriteDrawable::DrawBlend(int x, int y, int ratio, const int* dstSize) {
  if (!m_bVisible) return;
  // Only the low byte of ratio is tested. A ratio of 0x100 draws nothing but still advances.
  if (ratio & 0xFF) {
    if (m_bSolid)
      BlendShapeBltSprite(&m_Anim, x, y, kWhite, ratio);
    else
      BlendBltSprite(&m_Anim, x, y, ratio, dstSize);
  }
  Advance();
}

void CSpriteDrawable::DrawBlendOnce(int x, int y, int ratio, const int* dstSize) {
  // An early return here also skips AdvanceOnce, so a skipped draw does not advance.
  if (!m_bVisible || !(ratio & 0xFF)) return;
  if (m_bSolid)
    BlendShapeBltSprite(&m_Anim, x, y, kWhite, ratio);
  else
    BlendBltSprite(&m_Anim, x, y, ratio, dstSize);
  AdvanceOnce();
}

void CSpriteDrawable::DrawAdd(int x, int y, int ratio, const int* dstSize) {
  if (!m_bVisible) return;
  // Solid mode keeps the additive blit and uses a full ratio of 255 instead of filling the shape.
  if (ratio & 0xFF) AddBltSprite(&m_Anim, x, y, m_bSolid ? 255 : ratio, dstSize);
  Advance();
}

void CSpriteDrawable::DrawAddOnce(int x, int y, int ratio, const int* dstSize) {
  if (!m_bVisible || !(ratio & 0xFF)) return;
  AddBltSprite(&m_Anim, x, y, m_bSolid ? 255 : ratio, dstSize);
  AdvanceOnce();
}

// Ignores the solid flag and never advances.
void CSpriteDrawable::DrawSolidBlend(int x, int y, DWORD colour, int level, const int* dstSize) {
  if (!m_bVisible || !(level & 0xFF)) return;
  BlendShapeBltSprite(&m_Anim, x, y, colour, level, dstSize);
}

void CSpriteDrawable::DrawEx(int x, int y, bool bAdd, int alpha, int angle, int zoom, bool bAdvance, bool bSwap) {
  if (!m_bVisible) return;
  // Solid mode ignores bAdd, angle, zoom and bSwap.
  if (alpha & 0xFF) {
    if (m_bSolid) {
      BlendShapeBltSprite(&m_Anim, x, y, kWhite, alpha);
    } else {
      SpriteDrawParam param = {&m_Anim, x, y, BYTE(bAdd ? 1 : 0), alpha, angle, zoom, BYTE(bSwap ? 1 : 0),
                               m_lpSpriteChara.get()};
      DrawSprite(param);
    }
  }
  // The animation steps only when both bAdvance and auto-advance are set.
  if (bAdvance) Advance();
}
