#include "game/objects/CObjectFlashSE.h"

#include "game/CAppMain.h"
#include "game/CAudioManager.h"

#include <algorithm>

CObjectFlashSE::CObjectFlashSE() = default;
CObjectFlashSE::~CObjectFlashSE() = default;

void CObjectFlashSE::OnInit() {
  CGameObject::OnInit();
  SetSprite(99);
  if (GetSpriteBase()) SetSpriteNo(9);
  m_nFlashCount = kFlashFrames;
  m_nLayer = 3;
}

void CObjectFlashSE::OnDraw() { DrawAdd(m_nX, m_nY, GetAlpha()); }

void CObjectFlashSE::OnMove() {
  if (m_nFlashCount == kFlashFrames && m_lpAppMain && m_lpAppMain->GetAudioManager())
    m_lpAppMain->GetAudioManager()->SEPlay(kSound);
  if (m_nFlashCount > 0) {
    SetAlpha(std::max(0, GetAlpha() - 8));
    if (m_nFlashCount-- == 1) m_nState = eState_Destroy;
  }
}
