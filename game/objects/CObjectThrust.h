#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectThrust.h"

// The thrust button of a cross-examination: a click asks the interpreter to open the court
// record for presenting (OnThrust). Show and Hide slide it down into view and back up.
class CObjectThrust : public CObjectWindow, public IObjectThrust {
 public:
  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  void Show() override;
  void Hide() override;
  bool IsShown() override { return m_bShown; }

  using CObjectWindow::GetHitRect;
  // Where a click presses the button; a point hits when it lies strictly inside. The
  // game-play scene keeps the text from advancing on the same rectangle.
  void GetHitRect(RECT* lpRect);
  bool HitTest(int x, int y);

  CGameSpriteAnimation m_ButtonAnim;
  CGameSpriteAnimation m_ButtonShadowAnim;
  CGameSpriteAnimation m_LabelAnim;
  int m_nSlideIn = 0;
  int m_nSlideOut = 0;
  bool m_bShown = false;
};
