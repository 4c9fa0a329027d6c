#pragma once

#include "engine/foundation/CStepCounter.h"
#include "game/objects/CMoveObject.h"

// A shot of the shooting stage. It may cancel against other clashing shots, leave fading
// copies of itself behind, and takes 20 frames to die once hit.
class CObjectEXShot : public CMoveObject {
 public:
  CObjectEXShot();
  ~CObjectEXShot() override;

  void OnInit() override;
  void OnMove() override;
  void OnDestroyStart() override;
  void OnDestroying() override;
  int OnHit(int nType, CGameObject* lpHitter, int nIndex) override;

  CStepCounter m_DestroyCount;
  bool m_bClash = false;
  bool m_bFadeTrail = false;
  int m_nTrailSprite = 0;
  int m_nTrailMotion = 0;

 private:
  // The piercing rule: a piercing hitter stronger than this shot destroys it.
  bool PiercedBy(const CMoveObject* lpHitter);
};
