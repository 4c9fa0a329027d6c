#pragma once

class CAbstractPlane;

// One rising light particle of the light-particle effect.
struct LightParticle {
  int x = 0;
  int y = 0;
  int nScaleClass = 1;
  int nBaseX = 0;
  int nSpeed = 0;  // pixels a frame upward
  int nAngle = 0;
  int nShift = 14;
  bool bActive = true;
  CAbstractPlane* lpPlane = nullptr;  // the effect's plane (not owned)
};
