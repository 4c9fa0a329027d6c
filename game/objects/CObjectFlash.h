#pragma once

#include "game/objects/CGameObject.h"

// What the two flashes share: an additive effect sprite that fades out over kFlashFrames
// and then goes. Each flash decides in OnMove what else happens around the fade.
class CObjectFlash : public CGameObject {
 public:
  static constexpr int kFlashFrames = 24;

  void OnInit() override;
  void OnDraw() override;

  int m_nFlashCount = 0;

 protected:
  // One frame of the fade; the last one destroys the flash.
  void FadeStep();
};
