#include "game/objects/CObjectFlashFollow.h"

#include <algorithm>

CObjectFlashFollow::CObjectFlashFollow() = default;
CObjectFlashFollow::~CObjectFlashFollow() = default;

void CObjectFlashFollow::OnInit() {
  CGameObject::OnInit();
  SetSprite(99);
  if (GetSpriteBase()) SetSpriteNo(9);
  m_nFlashCount = kFlashFrames;
  m_nLayer = 3;
}

void CObjectFlashFollow::OnDraw() { DrawAdd(m_nX, m_nY, GetAlpha()); }

void CObjectFlashFollow::OnMove() {
  if (m_nFlashCount > 0) {
    SetAlpha(std::max(0, GetAlpha() - 8));
    if (m_nFlashCount-- == 1) m_nState = eState_Destroy;
  }
  CGameObject* lpOwner = GetOwner();
  if (lpOwner && lpOwner->m_nState == eState_Active) {
    m_nX = lpOwner->m_nX + m_ptOffset.x;
    m_nY = lpOwner->m_nY + m_ptOffset.y;
  }
}
