// Scene 0: the logo fades in, stays, fades out, and the opening demo follows; a click or the
// decide keys go on at once.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"

class CSeneLogo : public CScene {
 public:
  static constexpr int kFrames = 112;

  CSeneLogo();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  int GetCount() const { return m_nCount; }
  int GetPhase() const { return m_nPhase; }
  int GetEffectNo() const { return m_nEffectNo; }

 private:
  void Leave(CAbstractPlane* plane);

  CRingPtr<CAbstractPlane> m_lpPlane;
  int m_nCount;
  int m_nPhase;
  int m_nPhaseStep;
  int m_nEffectNo;
};
