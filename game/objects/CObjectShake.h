#pragma once

#include "game/objects/CObjectCourtButton.h"
#include "game/objects/IObjectShake.h"

// The shake button of a cross-examination: a click presses the witness (the interpreter's
// OnShake) and brings the lawyer's "wait" cut-in ten frames later.
class CObjectShake : public CObjectCourtButton<IObjectShake> {
 public:
  static constexpr int kCutInCount = 60;
  static constexpr int kCutInAt = 50;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override { CObjectCourtButton::OnDraw(); }

  int m_nCutInCount = 0;
  int m_nCutInAt = 0;
};
