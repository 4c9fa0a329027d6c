#pragma once

#include "game/objects/CObjectWindow.h"

// A sprite that follows the mouse, kept whole on the screen.
class CObjectSpriteScale : public CObjectWindow {
 public:
  CObjectSpriteScale();
  ~CObjectSpriteScale() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;
};
