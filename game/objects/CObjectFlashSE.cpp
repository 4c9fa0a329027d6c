#include "game/objects/CObjectFlashSE.h"

#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"

CObjectFlashSE::CObjectFlashSE() = default;
CObjectFlashSE::~CObjectFlashSE() = default;

void CObjectFlashSE::OnMove() {
  // The count is still full only before the first FadeStep, so the sound plays on the first move
  // and nowhere else.
  if (m_nFlashCount == kFlashFrames && m_lpAppMain && m_lpAppMain->GetAudioManager())
    m_lpAppMain->GetAudioManager()->SEPlay(kSound);
  FadeStep();
}
