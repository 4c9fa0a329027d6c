#include "game/objects/CObjectFlashSE.h"

#include "game/CAppMain.h"
#include "game/CAudioManager.h"

CObjectFlashSE::CObjectFlashSE() = default;
CObjectFlashSE::~CObjectFlashSE() = default;

void CObjectFlashSE::OnMove() {
  if (m_nFlashCount == kFlashFrames && m_lpAppMain && m_lpAppMain->GetAudioManager())
    m_lpAppMain->GetAudioManager()->SEPlay(kSound);
  FadeStep();
}
