#pragma once

#include "engine/foundation/CStepCounter.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"

// The mark shown while a testimony runs: on for 15 frames, off for 15, on first.
class CObjectUnderTestimony : public CObjectWindow {
 public:
  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  CGameSpriteAnimation m_MarkAnim;
  CStepCounter m_Blink;
};
