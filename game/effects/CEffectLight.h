#pragma once

#include "engine/draw/CDIBPlane.h"
#include "engine/text/CScreenEffect.h"

// A light mask: as the level grows, the parts of the screen under bright mask pixels fade to
// the fill colour.
class CEffectLight : public CScreenEffect {
 public:
  CEffectLight();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  CDIBPlane& GetLightPlane() { return m_LightPlane; }

 private:
  CDIBPlane m_WorkPlane;
  CDIBPlane m_LightPlane;
  bool m_bReported = false;
};
