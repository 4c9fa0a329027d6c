#include "game/objects/CObjectShake.h"

#include "engine/foundation/CErrorLog.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

namespace {

constexpr int kSlideFrames = 20;
constexpr int kSlideStep = 8;
constexpr int kSlideDepth = 80;
constexpr int kClickSE = 1;

}  // namespace

void CObjectShake::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectShake::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(SJ("CObjectShake::OnInitでSPRITE_FIXTEXTのロードに失敗"));
  court::SetAnim(m_ButtonAnim, GetSpriteBase(), 13);
  court::SetAnim(m_ButtonShadowAnim, GetSpriteBase(), 14);
  court::SetAnim(m_LabelAnim, lpText, 13);
  m_bKillOffScreen = false;
  m_nLayer = 3;
  CSpriteDrawable::SetVisible(false);
  m_nCutInCount = m_nCutInAt = m_nSlideIn = m_nSlideOut = 0;
  m_bShown = false;
}

void CObjectShake::GetHitRect(RECT* lpRect) {
  if (lpRect) *lpRect = court::AnimRect(m_ButtonAnim, m_nX + 8, m_nY + 8);
}

bool CObjectShake::HitTest(int x, int y) {
  RECT rc;
  GetHitRect(&rc);
  return court::IsInside(rc, x, y);
}

void CObjectShake::OnMove() {
  CObjectWindow::OnMove();
  const court::Click click = court::ReadClick(m_lpAppMain);
  if (click.pushed && m_nSlideIn == 0 && m_nSlideOut == 0 && HitTest(click.x, click.y)) {
    m_nCutInCount = kCutInCount;
    m_nCutInAt = kCutInAt;
    if (m_lpScenario) m_lpScenario->OnShake(0, 0);
    court::PlaySE(m_lpAppMain, kClickSE);
  }
  if (m_nCutInCount > 0) {
    const int before = m_nCutInCount--;
    if (before == m_nCutInAt + 1) {
      if (auto* lpCutIn = dynamic_cast<CObjectCutIn*>(CreateObject(OBJECT_CUTIN))) {
        lpCutIn->SetOwner(GetOwner());
        lpCutIn->m_nKind = 0;
        lpCutIn->m_nSpeaker = 0;
        lpCutIn->SetPos(32, 25);
        lpCutIn->SetLife(5, 50);
        lpCutIn->m_nState = eState_Start;
      }
    }
  }
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  court::Slide(m_nSlideIn, oy, kSlideStep, kSlideDepth);
  court::Slide(m_nSlideOut, oy, -kSlideStep, 0);
  SetOffset(ox, oy);
}

void CObjectShake::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  court::DrawButton(m_ButtonShadowAnim, m_ButtonAnim, m_LabelAnim, m_nX, m_nY);
}

void CObjectShake::Show() {
  m_nSlideIn = kSlideFrames;
  m_nSlideOut = 0;
  m_bShown = true;
}

void CObjectShake::Hide() {
  m_nSlideIn = 0;
  m_nSlideOut = kSlideFrames;
  m_bShown = false;
}
