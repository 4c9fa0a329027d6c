#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"

// The banner that opens a testimony: two halves fly in from the sides, hold while the
// middle part shows, and fly on out at the far sides.
class CObjectTestimonyStart : public CObjectWindow {
 public:
  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  CGameSpriteAnimation m_LeftAnim;
  CGameSpriteAnimation m_RightAnim;
  CGameSpriteAnimation m_CenterAnim;
  int m_nLeftX = 0;
  int m_nRightX = 0;
  int m_nLeftY = 0;
  int m_nRightY = 0;
};
