#pragma once

#include "game/objects/CGameObject.h"

// A flash that stays on its owner (plus its own offset) while it fades out over 24 frames.
class CObjectFlashFollow : public CGameObject {
 public:
  static constexpr int kFlashFrames = 24;

  CObjectFlashFollow();
  ~CObjectFlashFollow() override;

  void OnInit() override;
  void OnDraw() override;
  void OnMove() override;

  int m_nFlashCount = 0;
};
