// Scene 7: draws nothing and, in its first frame, sets the scenario number and goes on to the
// next scene of its table.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"

class CSceneNext : public CScene {
 public:
  static constexpr int kTableSize = 7;

  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

 private:
  CRingPtr<CAbstractPlane> m_lpPlane;
};

extern const int s_NextSceneTable[CSceneNext::kTableSize];
