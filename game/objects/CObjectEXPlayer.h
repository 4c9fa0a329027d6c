#pragma once

#include "game/objects/CObjectEXPlayerBase.h"

// The shooting-stage player: its shot arcs out toward the mouse and ends there, and its
// special attack brings in the character picture and the full-screen effect.
class CObjectEXPlayer : public CObjectEXPlayerBase {
 public:
  CObjectEXPlayer();
  ~CObjectEXPlayer() override;

  void OnMove() override;
  void Reset() override;
  void Fire(int nPower) override;
  void CreateEnemies() override;
};
