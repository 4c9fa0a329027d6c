/*
 * Draws and moves the court record's header. OnInit loads six animations from the window sprite
 * and the text sprite. OnMove checks for a click on the button, applies the vertical slide and
 * advances m_Pulse. OnDraw draws the shadow, panel and title, and the button parts only while
 * m_bButton is set. The owning list drives the header through SlideDown, SlideUp, SetList and
 * ShowButton, and a button click calls the owner's Present.
 */
#include "game/objects/CObjectCourtRecordType.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CourtSupport.h"
#include "platform/sjis.h"

namespace {

constexpr int kFrames = 20;
// The down-slide moves the y offset by this step toward a limit of kDepth; the up-slide moves it
// back toward 0.
constexpr int kStep = 8;
constexpr int kDepth = 96;
constexpr int kButtonX = 184;
constexpr int kButtonY = 16;
constexpr int kPresentSE = 1;

// Picks the title motion: 8 for list 0 and 7 for any other list.
int TitleMotion(int nList) { return nList == 0 ? 8 : 7; }

}  // namespace

void CObjectCourtRecordType::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectCourtRecordType::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(SJ("CObjectCourtRecordType::OnInitでSPRITE_FIXTEXTのロードに失敗"));
  court::SetAnim(m_PanelAnim, GetSpriteBase(), 9);
  court::SetAnim(m_ShadowAnim, GetSpriteBase(), 10);
  court::SetAnim(m_TitleAnim, lpText, TitleMotion(0));
  court::SetAnim(m_ButtonAnim, GetSpriteBase(), 11);
  court::SetAnim(m_ButtonShadowAnim, GetSpriteBase(), 12);
  court::SetAnim(m_ButtonLabelAnim, lpText, 6);
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_bButton = false;
  m_nSlideDown = m_nSlideUp = 0;
  // Whatever value m_Pulse.Get returns becomes the blend level of the button's shadow in OnDraw.
  m_Pulse.Set(0, 255, 16);
  m_Pulse.m_bRoundTrip = true;
  m_Pulse.Reset();
}

// The rectangle follows the header's own position, so it moves along with the slide.
RECT CObjectCourtRecordType::GetButtonRect() { return court::AnimRect(m_ButtonAnim, m_nX + kButtonX, m_nY + kButtonY); }

void CObjectCourtRecordType::OnMove() {
  CObjectWindow::OnMove();
  const court::Click click = court::ReadClick(m_lpAppMain, m_lpScenario);
  auto* lpPanel = dynamic_cast<CObjectCourtRecordList*>(GetOwner());
  // The click counts only while the button is shown, no slide is running, and the court's detail
  // picture is not taking the click.
  if (m_bButton && click.pushed && m_nSlideDown == 0 && m_nSlideUp == 0 && !(lpPanel && lpPanel->DetailTakesClick()) &&
      court::IsInside(GetButtonRect(), click.x, click.y)) {
    if (lpPanel) lpPanel->Present(0, 0);
    court::PlaySE(m_lpAppMain, kPresentSE);
  }
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  // Only one counter is nonzero at a time, because SlideDown and SlideUp each zero the other.
  court::Slide(m_nSlideDown, oy, kStep, kDepth);
  court::Slide(m_nSlideUp, oy, -kStep, 0);
  SetOffset(ox, oy);
  m_Pulse.Inc();
}

void CObjectCourtRecordType::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  // The shadow is drawn 8 pixels down and right at blend level 128, underneath the panel. Each
  // animation steps on right after it is drawn.
  BlendBltSprite(&m_ShadowAnim, m_nX + 8, m_nY + 8, 128);
  m_ShadowAnim.Next();
  BltSprite(&m_PanelAnim, m_nX, m_nY);
  m_PanelAnim.Next();
  AlphaBltSprite(&m_TitleAnim, m_nX + 20, m_nY + 12, 255, 0);
  m_TitleAnim.Next();
  if (!m_bButton) return;
  // The button, its pulsing shadow and its label are skipped entirely when the button is hidden.
  BlendBltSprite(&m_ButtonShadowAnim, m_nX + kButtonX + 8, m_nY + kButtonY + 8, m_Pulse.Get());
  m_ButtonShadowAnim.Next();
  BltSprite(&m_ButtonAnim, m_nX + kButtonX, m_nY + kButtonY);
  m_ButtonAnim.Next();
  AlphaBltSprite(&m_ButtonLabelAnim, m_nX + kButtonX + 8, m_nY + kButtonY + 16, 255, 0);
  m_ButtonLabelAnim.Next();
}

void CObjectCourtRecordType::SlideDown() {
  m_nSlideDown = kFrames;
  m_nSlideUp = 0;
}

void CObjectCourtRecordType::SlideUp() {
  m_nSlideDown = 0;
  m_nSlideUp = kFrames;
}

void CObjectCourtRecordType::SetList(int n) {
  m_nList = n;
  // Only lists 0 and 1 change the title, and only once the title's motion table has loaded. The
  // pulse restarts for any list.
  if ((n == 0 || n == 1) && m_TitleAnim.GetMotionTable()) m_TitleAnim.SetMotion(TitleMotion(n));
  m_Pulse.Reset();
}

void CObjectCourtRecordType::ShowButton(bool b) { m_bButton = b; }
