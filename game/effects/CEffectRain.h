#pragma once

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/text/CScreenEffect.h"
#include "game/effects/RainDrop.h"

#include <deque>

// Rain: the level is the number of drops; faster drops are drawn stronger.
class CEffectRain : public CScreenEffect {
 public:
  CEffectRain();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  const std::deque<RainDrop>& GetDrops() const { return m_Drops; }

 private:
  RainDrop NewDrop();

  int m_nCount = 0;
  std::deque<RainDrop> m_Drops;
  CDIBPlane m_Plane;
  bool m_bReported = false;
  bool m_bTooMany = false;
  CFastPlane m_ScreenPlane;  // the picture in the screen plane's format
  bool m_bScreenPlaneMade = false;
};
