/*
 * Sets up the shared flash on one effect sprite; each frame, FadeStep takes 8 off the alpha that
 * the additive draw uses.
 */
#include "game/objects/CObjectFlash.h"

#include <algorithm>

void CObjectFlash::OnInit() {
  CGameObject::OnInit();
  SetSprite(99);
  if (GetSpriteBase()) SetSpriteNo(9);
  m_nFlashCount = kFlashFrames;
  m_nLayer = 3;
}

void CObjectFlash::OnDraw() { DrawAdd(m_nX, m_nY, GetAlpha()); }

void CObjectFlash::FadeStep() {
  if (m_nFlashCount > 0) {
    SetAlpha(std::max(0, GetAlpha() - 8));
    // The count is read before it drops, so the step that finds it at 1 (the 24th) destroys the
    // flash.
    if (m_nFlashCount-- == 1) m_nState = eState_Destroy;
  }
}
