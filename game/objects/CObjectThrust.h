#pragma once

#include "game/objects/CObjectCourtButton.h"
#include "game/objects/IObjectThrust.h"

// The thrust button of a cross-examination: a click asks the interpreter to open the court
// record for presenting (OnThrust).
class CObjectThrust : public CObjectCourtButton<IObjectThrust> {
 public:
  void OnInit() override;
  void OnMove() override;
  void OnDraw() override { CObjectCourtButton::OnDraw(); }
};
