// Scene 6: asks whether to enter debug mode; the answer is taken where the pointer is.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CTextLayer.h"
#include "game/scenes/CScene.h"

class CSceneDebugMode : public CScene {
 public:
  CSceneDebugMode();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  int GetSelect() const { return m_nSelect; }

 private:
  void Answer(CAbstractPlane* plane, bool bDebug);

  CRingPtr<CAbstractPlane> m_lpBGPlane;
  CRingPtr<CAbstractPlane> m_lpFramePlane;
  CRingPtr<CAbstractPlane> m_lpTextPlane;
  CTextLayer m_TextLayer;
  int m_nBaseX;
  int m_nBaseY;
  int m_nSelect;
};
