// The record every plane keeps of its pixels, read by the clip routine and the blitters.
#pragma once

#include "platform/win32types.h"

struct SurfaceInfo {
  BYTE bValid;      // set once the size (and for memory planes the pixel pointer) is known
  BYTE* pSurface;   // first byte of the top line; usable while the plane is locked
  LONG lPitch;      // bytes from one line to the next
  RECT rcRect;      // (0, 0, width, height)
};

// Result of every blit slot and of the blit engine.
enum BltResult : int {
  eBlt_OK = 0,           // drawn, or nothing left after clipping
  eBlt_LockFailed = 1,   // a plane could not be locked, or there is no source
  eBlt_Unsupported = 2,  // the pair of surface types is not served
};
