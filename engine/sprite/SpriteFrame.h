// One frame of a sprite motion: which picture, which part of it, and where to put it.
#pragma once

#include "platform/win32types.h"

#include <cstdint>

class CAbstractPlane;

// A plain value: motions hold copies. The plane belongs to the sprite character.
struct SpriteFrame {
  CAbstractPlane* lpPlane;  // null for a frame number that was never cut
  RECT rcSrc;               // right and bottom exclusive
  int32_t nOffsetX;         // added to the draw position
  int32_t nOffsetY;
  BYTE bOpaque;             // 1: an animation copies every pixel, colour key included
};
