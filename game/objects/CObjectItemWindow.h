#pragma once

#include "engine/foundation/CStepCounter.h"
#include "game/objects/CObjectWindow.h"

// The prosecutor's item: a picture of the data picture cache that builds up through a
// transition over 8 frames and takes itself down the same way.
class CObjectItemWindow : public CObjectWindow {
 public:
  // The fade runs to the transition's last phase, where the picture stands whole.
  static constexpr int kFadeEnd = 256;
  static constexpr int kFadeStep = 32;
  static constexpr int kTransition = 13;

  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  void Show();
  void Hide();

  CStepCounter m_Fade;
  int m_nPicture = -1;
};
