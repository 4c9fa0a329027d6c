#pragma once

#include "game/objects/CObjectFlash.h"

// A flash that stays on its owner (plus its own offset) while it fades out over 24 frames.
class CObjectFlashFollow : public CObjectFlash {
 public:
  CObjectFlashFollow();
  ~CObjectFlashFollow() override;

  void OnMove() override;
};
