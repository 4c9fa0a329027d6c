#pragma once

#include "engine/text/CScreenEffectFactory.h"

// The game's screen effects by kind number: 0 darken, 1 brighten, 2 snow, 3 rain, 4 light
// mask, 5 light particles, 6 block edge, 7 cross-fade, 8 noise, 9 shake.
class CMyEffectFactory : public CScreenEffectFactory {
 public:
  CScreenEffect* CreateEffect(int kind) override;
};
