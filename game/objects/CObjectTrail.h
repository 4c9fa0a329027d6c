#pragma once

#include "game/objects/CMoveObject.h"
#include "game/objects/ShotParam.h"

#include <memory>

// A trail of 24 points that circles its owner on a shrinking radius and, at its end, fires
// the shot records it was given through the owner's shot spawner.
class CObjectTrail : public CMoveObject {
 public:
  static constexpr int kPoints = 24;
  static constexpr int kShotMax = 4;
  static constexpr int kUnset = (int)0x80000000;

  CObjectTrail();
  ~CObjectTrail() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  // Takes over the record for slot n (0 to 3); another slot number deletes it.
  void SetShot(int n, ShotParam* lpRecord);

  int m_nNoShots = 0;
  // Fires the slots below m_nShotCount + 2 (never more than the four slots).
  int m_nShotCount = 0;
  int m_nOrbitAngle = 0;
  int m_nRadius = 0;
  int m_anTrailX[kPoints];
  int m_anTrailY[kPoints];
  std::unique_ptr<ShotParam> m_aShot[kShotMax];

 private:
  void FireShots(CGameObject* lpOwner);
};
