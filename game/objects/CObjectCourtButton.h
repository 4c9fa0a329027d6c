#pragma once

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "platform/sjis.h"

#include <string>

// What the shake and thrust buttons share: a button with its shadow and label that Show
// and Hide slide down into view and back up, and the rectangle a click presses. Each
// button keeps its own interface (Interface) and decides what a press does.
template <class Interface>
class CObjectCourtButton : public CObjectWindow, public Interface {
 public:
  static constexpr int kSlideFrames = 20;
  static constexpr int kSlideStep = 8;
  static constexpr int kSlideDepth = 80;
  static constexpr int kClickSE = 1;

  // While the picture shows alone a click only brings the scene back, so the button goes
  // with the rest of the interface: nothing is drawn that would not take its click.
  void OnDraw() override {
    if (!CSpriteDrawable::IsVisible() || (m_lpScenario && !m_lpScenario->IsShowScene())) return;
    court::DrawButton(m_ButtonShadowAnim, m_ButtonAnim, m_LabelAnim, m_nX, m_nY);
  }

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  // While skipping, pages turn faster than a button slides: the slide ends at once, so that
  // a button is either in its place taking clicks or out of sight.
  void Show() override {
    m_nSlideIn = kSlideFrames;
    m_nSlideOut = 0;
    m_bShown = true;
    if (Skipping()) EndSlide();
  }
  void Hide() override {
    m_nSlideIn = 0;
    m_nSlideOut = kSlideFrames;
    m_bShown = false;
    if (Skipping()) EndSlide();
  }
  bool IsShown() override { return m_bShown; }

  using CObjectWindow::GetHitRect;
  // Where a click presses the button: the button as it is drawn, every pixel of it (its top
  // row and left column too), not its drop shadow.
  void GetHitRect(RECT* lpRect) {
    if (lpRect) *lpRect = court::DrawnRect(m_ButtonAnim, m_nX, m_nY);
  }
  bool HitTest(int x, int y) {
    RECT rc;
    GetHitRect(&rc);
    return court::IsOnPixel(rc, x, y);
  }
  // Whether a click at (x, y) lands on what the button draws, button or shadow, edges
  // included: the game-play scene keeps such a click from the text.
  bool IsOver(int x, int y) {
    RECT rc;
    GetHitRect(&rc);
    return court::IsOver(rc, x, y) || court::IsOver(court::DrawnRect(m_ButtonShadowAnim, m_nX + 8, m_nY + 8), x, y);
  }

  CGameSpriteAnimation m_ButtonAnim;
  CGameSpriteAnimation m_ButtonShadowAnim;
  CGameSpriteAnimation m_LabelAnim;
  int m_nSlideIn = 0;
  int m_nSlideOut = 0;
  bool m_bShown = false;

 protected:
  // The common start: sprite sets 1 and 2 (logged under the class's name when missing),
  // the button motions and the label motion of sprite set 2, hidden above the screen.
  void InitButton(const char* lpClassName, int nLabelMotion) {
    CObjectWindow::OnInit();
    CGameObject::SetSprite(1);
    if (!GetSpriteBase())
      ErrorLog.Out(std::string(lpClassName) + SJ("::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
    CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
    if (!lpText) ErrorLog.Out(std::string(lpClassName) + SJ("::OnInitでSPRITE_FIXTEXTのロードに失敗"));
    court::SetAnim(m_ButtonAnim, GetSpriteBase(), 13);
    court::SetAnim(m_ButtonShadowAnim, GetSpriteBase(), 14);
    court::SetAnim(m_LabelAnim, lpText, nLabelMotion);
    m_bKillOffScreen = false;
    m_nLayer = 3;
    CSpriteDrawable::SetVisible(false);
    m_nSlideIn = m_nSlideOut = 0;
    m_bShown = false;
  }

  // The window's frame, then whether a click pressed the button this frame (never while it
  // slides).
  bool ButtonPressed() {
    CObjectWindow::OnMove();
    const court::Click click = court::ReadClick(m_lpAppMain, m_lpScenario);
    return click.pushed && m_nSlideIn == 0 && m_nSlideOut == 0 && HitTest(click.x, click.y);
  }

  void SlideButton() {
    if (Skipping()) EndSlide();
    int ox = 0, oy = 0;
    GetOffset(&ox, &oy);
    court::Slide(m_nSlideIn, oy, kSlideStep, kSlideDepth);
    court::Slide(m_nSlideOut, oy, -kSlideStep, 0);
    SetOffset(ox, oy);
  }

 private:
  bool Skipping() { return m_lpScenario && m_lpScenario->IsSkip(); }
  // The running slide's last step now: the button down in its place or up out of sight.
  void EndSlide() {
    if (m_nSlideIn == 0 && m_nSlideOut == 0) return;
    int ox = 0, oy = 0;
    GetOffset(&ox, &oy);
    oy = m_nSlideIn > 0 ? kSlideDepth : 0;
    m_nSlideIn = m_nSlideOut = 0;
    SetOffset(ox, oy);
  }
};
