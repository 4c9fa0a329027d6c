#pragma once

#include "engine/text/CScreenEffect.h"
#include "platform/win32types.h"

class CAbstractPlane;

// The picture as a mosaic of n x n tiles (n the level) whose shared edges are softened.
class CEffectBlockEdge : public CScreenEffect {
 public:
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }
};

// 0 done, -2 for n below 2, 2 for a rectangle narrower or lower than 4 pixels or a grid of at
// most one block across or down (the picture then stays); 1 for a plane without pixels.
int BlockEdgeFilter(CAbstractPlane* target, int n, const RECT* rect);
