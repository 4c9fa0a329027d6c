#include "game/objects/CObjectCutIn.h"

#include "game/objects/CourtSupport.h"

namespace {

constexpr int kShake = 4;
constexpr int kShakeStep = 8;
// Frames before the end at which the shake stops.
constexpr int kStillFrames = 25;
constexpr int kSE = 4;
// The prosecutor's voices follow the lawyer's three.
constexpr int kProsecutorVoice = 3;

// One axis of the shake: toward +4 in state 0, toward -4 in state 1.
void ShakeAxis(int& offset, int& state) {
  if (state == 0) {
    offset += kShakeStep;
    if (offset >= kShake) {
      offset = kShake;
      state = 1;
    }
  } else {
    offset -= kShakeStep;
    if (offset <= -kShake) {
      offset = -kShake;
      state = 0;
    }
  }
}

}  // namespace

void CObjectCutIn::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(3);
  SetSpriteNo(0);
  m_bKillOffScreen = false;
  m_nLayer = 3;
  m_nShakeStateX = m_nShakeStateY = m_nSpeaker = 0;
}

void CObjectCutIn::OnStart() { SetSpriteNo(m_nKind); }

void CObjectCutIn::OnDraw() { CObjectWindow::OnDraw(); }

void CObjectCutIn::OnMove() {
  CObjectWindow::OnMove();
  const int f = m_nFrameCount;
  if (f == 1) court::PlayVoice(m_lpAppMain, m_nSpeaker == 1 ? m_nKind + kProsecutorVoice : m_nKind);
  if (f == m_nStartFrame) court::PlaySE(m_lpAppMain, kSE);
  if (f < m_nEndFrame - kStillFrames) {
    int x = 0, y = 0;
    GetOffset(&x, &y);
    ShakeAxis(x, m_nShakeStateX);
    ShakeAxis(y, m_nShakeStateY);
    SetOffset(x, y);
  }
}
