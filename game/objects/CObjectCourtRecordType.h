#pragma once

#include "engine/foundation/CStepCounter.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"

// The court record's header: a panel with the list's title that slides down from the top
// with the record, and the glowing present button while the record is open for presenting.
class CObjectCourtRecordType : public CObjectWindow {
 public:
  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  virtual void SlideDown();
  virtual void SlideUp();
  virtual void SetList(int n);
  virtual void ShowButton(bool b);

  // The present button's rectangle.
  RECT GetButtonRect();

  CGameSpriteAnimation m_PanelAnim;
  CGameSpriteAnimation m_ShadowAnim;
  CGameSpriteAnimation m_TitleAnim;
  CGameSpriteAnimation m_ButtonAnim;
  CGameSpriteAnimation m_ButtonShadowAnim;
  CGameSpriteAnimation m_ButtonLabelAnim;
  int m_nSlideDown = 0;
  int m_nSlideUp = 0;
  int m_nList = 0;
  bool m_bButton = false;
  CStepCounter m_Pulse;
};
