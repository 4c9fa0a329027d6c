#pragma once

#include "game/objects/CObjectFlash.h"

// A flash that sounds its effect on its first move and fades out where it was put.
class CObjectFlashSE : public CObjectFlash {
 public:
  static constexpr int kSound = 16;

  CObjectFlashSE();
  ~CObjectFlashSE() override;

  void OnMove() override;
};
