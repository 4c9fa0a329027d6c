#pragma once

#include "game/objects/CObjectEX.h"

// The character picture of the special attack: it slides across the screen, growing by a
// 32nd of its size a frame while it fades out, and ends after 200 frames.
class CObjectEXCEffect : public CObjectEX {
 public:
  static constexpr int kLife = 200;
  static constexpr int kHistory = 4;

  CObjectEXCEffect();
  ~CObjectEXCEffect() override;

  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  POINT m_ptSlide = {0, 0};
  POINT m_aptHistory[kHistory] = {};
};
