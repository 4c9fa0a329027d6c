// Scene 3: the staff roll picture until a click or the decide key, then the title.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"

class CSceneStaff : public CScene {
 public:
  CSceneStaff();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

 private:
  CRingPtr<CAbstractPlane> m_lpPlane;
};
