#pragma once

#include "game/objects/CObjectWindow.h"

// The combo counter over its owner, the shooting-stage player: from a count of 2 it shows
// the count's last two digits and the combo label, rising as the combo times out.
class CObjectCombo : public CObjectWindow {
 public:
  static constexpr int kDigitMotion = 4;  // motions 4 to 13: digits 0 to 9
  static constexpr int kLabelMotion = 14;

  CObjectCombo();
  ~CObjectCombo() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

 private:
  void DrawMotion(int n, int x, int y);
};
