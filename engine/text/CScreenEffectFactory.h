#pragma once

class CScreenEffect;

// Makes the effect objects of the scenario drawer's effect slots by kind number.
class CScreenEffectFactory {
 public:
  // A new effect owned by the caller; null for a kind this factory does not know.
  virtual CScreenEffect* CreateEffect(int kind) { return nullptr; }
  virtual ~CScreenEffectFactory() = default;
};
