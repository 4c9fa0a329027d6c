#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectEX.h"

// The full-screen effect of the special attack: 162 frames of light, sparkles and growing
// rings; from frame 80 to 130 it hits everything on the screen.
class CObjectEXWiz : public CObjectEX {
 public:
  static constexpr int kLife = 162;

  CObjectEXWiz();
  ~CObjectEXWiz() override;

  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  CGameSpriteAnimation m_Anim1;
  CGameSpriteAnimation m_Anim2;
  CGameSpriteAnimation m_Anim3;
  CGameSpriteAnimation m_Anim4;
  int m_anLevel[5] = {};

 private:
  void SetAnimMotion(CGameSpriteAnimation& anim, int n);
  void Sparkle(int e);
  // Additive draw of an animation at a 16.16 zoom about the centre of its frame; advances it.
  void DrawRing(int y, int angle, double zoom);
};
