#pragma once

#include "game/objects/CGameObject.h"

// A flash that sounds its effect on its first move and fades out where it was put.
class CObjectFlashSE : public CGameObject {
 public:
  static constexpr int kFlashFrames = 24;
  static constexpr int kSound = 16;

  CObjectFlashSE();
  ~CObjectFlashSE() override;

  void OnInit() override;
  void OnDraw() override;
  void OnMove() override;

  int m_nFlashCount = 0;
};
