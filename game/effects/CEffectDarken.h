#pragma once

#include "engine/text/CScreenEffect.h"

// Takes a grey value (the level, 0..255) off every pixel of the screen.
class CEffectDarken : public CScreenEffect {
 public:
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }
};
