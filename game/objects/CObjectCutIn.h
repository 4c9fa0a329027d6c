#pragma once

#include "game/objects/CObjectWindow.h"

// The shouting cut-in of the lawyer or the prosecutor: its kind (m_nKind, 0 wait,
// 1 objection) picks the picture and the voice; it shakes diagonally for its first frames.
class CObjectCutIn : public CObjectWindow {
 public:
  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  int m_nShakeStateX = 0;
  int m_nShakeStateY = 0;
  // 0 lawyer, 1 prosecutor.
  int m_nSpeaker = 0;
};
