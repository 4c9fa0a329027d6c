#pragma once

class CAbstractPlane;

// One rain drop of the rain effect; drops fall straight down.
struct RainDrop {
  int x = 0;
  int y = 0;
  int nSpeed = 0;  // pixels a frame downward
  bool bActive = true;
  CAbstractPlane* lpPlane = nullptr;  // the effect's picture (not owned)
  int nMinSpeed = 15;
  int nSpeedRange = 30;
};
