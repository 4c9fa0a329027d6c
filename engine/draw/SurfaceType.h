// Pixel formats of planes and the conversions between a colour and a pixel value.
#pragma once

#include "platform/win32types.h"

// Types 2 to 8 come from DirectDraw surfaces; the alpha types 10 to 13 exist only as
// memory planes. 9 is not used; a plane with no pixels has type 0.
enum SurfaceType : int {
  eSurface_None = 0,
  eSurface_Unknown = 1,
  eSurface_Palette8 = 2,
  eSurface_RGB565 = 3,
  eSurface_RGB555 = 4,
  eSurface_RGB888 = 5,     // bytes B, G, R
  eSurface_BGR888 = 6,     // bytes R, G, B
  eSurface_XRGB8888 = 7,   // bytes B, G, R, unused
  eSurface_XBGR8888 = 8,   // bytes R, G, B, unused
  eSurface_RGB565A4 = 10,  // 565 word, opacity 0..15 in byte 2, byte 3 unused
  eSurface_RGB555A4 = 11,  // 555 word, opacity 0..15 in byte 2, byte 3 unused
  eSurface_ARGB8888 = 12,  // bytes B, G, R, A
  eSurface_ABGR8888 = 13,  // bytes R, G, B, A
};

// Bytes per pixel of a type; 0 for types without pixels (0, 1, 9 and unknown values).
int GetSurfaceBytesPerPixel(int type);

// True for the alpha types 10 to 13.
inline bool IsAlphaSurfaceType(int type) { return type >= eSurface_RGB565A4 && type <= eSurface_ABGR8888; }

// The alpha type of a plane made for a screen of the given type (3 -> 10; 2, 4 -> 11;
// 5, 7 -> 12; 6, 8 -> 13); 0 for screens without one.
int GetAlphaSurfaceType(int screenType);

// Colour 0x00BBGGRR to a pixel value of the type. Returns -1 for the colour -1 (no colour)
// and for types without a rule; type 2 takes the value unchanged.
int ColorToSurfacePixel(int type, COLORREF colour);

// Pixel value (as read from memory, low bytes first) back to a colour 0x00BBGGRR; every
// field is moved to the top of its byte with the low bits zero. 0 for types without a rule
// (type 2 included).
COLORREF SurfacePixelToColor(int type, DWORD pixel);

// Reads the pixel value at p of a type (1 to 4 bytes, little-endian); 0 for no-pixel types.
DWORD ReadSurfacePixel(int type, const BYTE* p);
