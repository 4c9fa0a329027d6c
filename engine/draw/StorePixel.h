// 32-bit pixel stores shared by the blitters.
#pragma once

#include "platform/win32types.h"

// Bytes 0..2 as given and 0 in the top byte.
inline void StorePixel32(BYTE* p, BYTE b0, BYTE b1, BYTE b2) {
  p[0] = b0;
  p[1] = b1;
  p[2] = b2;
  p[3] = 0;
}

// An opaque ARGB8888 pixel (bytes B, G, R, A) from red c1, green c2, blue c3.
inline void StorePixelARGB(BYTE* p, BYTE c1, BYTE c2, BYTE c3) {
  p[0] = c3;
  p[1] = c2;
  p[2] = c1;
  p[3] = 0xFF;
}

// An opaque ABGR8888 pixel (bytes R, G, B, A) from red c1, green c2, blue c3.
inline void StorePixelABGR(BYTE* p, BYTE c1, BYTE c2, BYTE c3) {
  p[0] = c1;
  p[1] = c2;
  p[2] = c3;
  p[3] = 0xFF;
}
