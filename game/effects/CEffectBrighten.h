#pragma once

#include "engine/text/CScreenEffect.h"

// Adds a grey value (the level, 0..255) to every pixel of the screen.
class CEffectBrighten : public CScreenEffect {
 public:
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }
};
