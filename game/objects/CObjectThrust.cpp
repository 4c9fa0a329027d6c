#include "game/objects/CObjectThrust.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "platform/sjis.h"

namespace {

constexpr int kSlideFrames = 20;
constexpr int kSlideStep = 8;
constexpr int kSlideDepth = 80;
constexpr int kClickSE = 1;

}  // namespace

void CObjectThrust::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectThrust::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(SJ("CObjectThrust::OnInitでSPRITE_FIXTEXTのロードに失敗"));
  court::SetAnim(m_ButtonAnim, GetSpriteBase(), 13);
  court::SetAnim(m_ButtonShadowAnim, GetSpriteBase(), 14);
  court::SetAnim(m_LabelAnim, lpText, 14);
  int w = 0, h = 0;
  if (GetSpriteSize(&m_ButtonAnim, &w, &h)) {
    m_nSpriteWidth = m_nDrawWidth = w;
    m_nSpriteHeight = m_nDrawHeight = h;
  }
  m_bKillOffScreen = false;
  m_nLayer = 3;
  CSpriteDrawable::SetVisible(false);
  m_nSlideIn = m_nSlideOut = 0;
  m_bShown = false;
}

void CObjectThrust::GetHitRect(RECT* lpRect) {
  if (lpRect) *lpRect = court::AnimRect(m_ButtonAnim, m_nX + 8, m_nY + 8);
}

bool CObjectThrust::HitTest(int x, int y) {
  RECT rc;
  GetHitRect(&rc);
  return court::IsInside(rc, x, y);
}

void CObjectThrust::OnMove() {
  CObjectWindow::OnMove();
  const court::Click click = court::ReadClick(m_lpAppMain);
  if (click.pushed && m_nSlideIn == 0 && m_nSlideOut == 0 && HitTest(click.x, click.y)) {
    if (m_lpScenario) m_lpScenario->OnThrust(0, 0);
    court::PlaySE(m_lpAppMain, kClickSE);
  }
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  court::Slide(m_nSlideIn, oy, kSlideStep, kSlideDepth);
  court::Slide(m_nSlideOut, oy, -kSlideStep, 0);
  SetOffset(ox, oy);
}

void CObjectThrust::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  court::DrawButton(m_ButtonShadowAnim, m_ButtonAnim, m_LabelAnim, m_nX, m_nY);
}

void CObjectThrust::Show() {
  m_nSlideIn = kSlideFrames;
  m_nSlideOut = 0;
  m_bShown = true;
}

void CObjectThrust::Hide() {
  m_nSlideIn = 0;
  m_nSlideOut = kSlideFrames;
  m_bShown = false;
}
