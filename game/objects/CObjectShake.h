#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectShake.h"

// The shake button of a cross-examination: a click presses the witness (the interpreter's
// OnShake) and brings the lawyer's "wait" cut-in ten frames later. Show and Hide slide it
// down into view and back up.
class CObjectShake : public CObjectWindow, public IObjectShake {
 public:
  static constexpr int kCutInCount = 60;
  static constexpr int kCutInAt = 50;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  void Show() override;
  void Hide() override;
  bool IsShown() override { return m_bShown; }

  using CObjectWindow::GetHitRect;
  // Where a click presses the button; a point hits when it lies strictly inside.
  void GetHitRect(RECT* lpRect);
  bool HitTest(int x, int y);

  CGameSpriteAnimation m_ButtonAnim;
  CGameSpriteAnimation m_ButtonShadowAnim;
  CGameSpriteAnimation m_LabelAnim;
  int m_nCutInCount = 0;
  int m_nCutInAt = 0;
  int m_nSlideIn = 0;
  int m_nSlideOut = 0;
  bool m_bShown = false;
};
