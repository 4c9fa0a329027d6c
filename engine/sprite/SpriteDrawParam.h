// A sprite draw request with every effect DrawSprite can apply; passed by value.
#pragma once

#include "platform/win32types.h"

#include <cstdint>

class CSpriteAnimation;
class CSpriteChara;

struct SpriteDrawParam {
  CSpriteAnimation* lpAnim;  // its current frame is drawn
  int32_t nX;
  int32_t nY;
  BYTE bAdd;                 // non-zero: saturating add instead of a copy or blend
  int32_t nAlpha;            // 255 opaque, else the blend ratio
  int32_t nAngle;            // 512 steps per turn; 0 no rotation
  int32_t nZoom;             // 16.16; 0x10000 none
  BYTE bSwap;                // draw the frame from the other sheet of a two-sheet character
  CSpriteChara* lpChara;     // whose sheets the swap looks at; may be null
};
