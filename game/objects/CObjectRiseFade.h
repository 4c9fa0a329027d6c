#pragma once

#include "game/objects/CMoveObject.h"

// An effect that sinks a pixel a frame while it fades and shrinks; it lives 24 moves. Its
// creator gives it the owner, sprite, motion, position and additive drawing.
class CObjectRiseFade : public CMoveObject {
 public:
  static constexpr int kLife = 24;

  CObjectRiseFade();
  ~CObjectRiseFade() override;

  void OnInit() override;
  void OnMove() override;
};
