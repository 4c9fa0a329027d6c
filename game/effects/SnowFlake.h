#pragma once

class CAbstractPlane;

// One falling snow flake of the snow effect.
struct SnowFlake {
  int x = 0;            // left edge drawn this frame
  int y = 0;            // top edge
  int nScaleClass = 1;  // 1..4: drawn at 1 - 0.2 x class of the picture's size
  int nBaseX = 0;       // centre line of the sideways sway
  int nSpeed = 0;       // pixels a frame downward
  int nAngle = 0;       // sway phase, 512 steps a turn
  int nShift = 14;      // the sway is the sine shifted right by this
  bool bActive = true;
  CAbstractPlane* lpPlane = nullptr;  // the effect's picture (not owned)
};
