#pragma once

#include "game/objects/CObjectWindow.h"

// A number (the game object's value) that rises a pixel a frame; up to five digits, without
// leading zeros.
class CObjectNumber : public CObjectWindow {
 public:
  static constexpr int kDigitMotion = 18;  // motions 18 to 27: digits 0 to 9
  static constexpr int kPlaces = 5;

  CObjectNumber();
  ~CObjectNumber() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;
};
