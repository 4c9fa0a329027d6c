#pragma once

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/text/CScreenEffect.h"
#include "game/effects/SnowFlake.h"

#include <deque>

// Falling snow: the level is the number of flakes.
class CEffectSnow : public CScreenEffect {
 public:
  CEffectSnow();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  const std::deque<SnowFlake>& GetFlakes() const { return m_Flakes; }

 private:
  SnowFlake NewFlake();
  static void Step(SnowFlake& f);

  int m_nCount = 0;
  std::deque<SnowFlake> m_Flakes;
  CDIBPlane m_Plane;
  bool m_bReported = false;
  bool m_bTooMany = false;
  CFastPlane m_ScreenPlane;  // the picture in the screen plane's format
  bool m_bScreenPlaneMade = false;
};
