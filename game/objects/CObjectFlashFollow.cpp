/*
 * Each frame the flash fades one step, then takes its owner's position plus its offset; it does so
 * only while the owner is active, and otherwise stays put.
 */
#include "game/objects/CObjectFlashFollow.h"

CObjectFlashFollow::CObjectFlashFollow() = default;
CObjectFlashFollow::~CObjectFlashFollow() = default;

void CObjectFlashFollow::OnMove() {
  FadeStep();
  CGameObject* lpOwner = GetOwner();
  if (lpOwner && lpOwner->m_nState == eState_Active) {
    m_nX = lpOwner->m_nX + m_ptOffset.x;
    m_nY = lpOwner->m_nY + m_ptOffset.y;
  }
}
