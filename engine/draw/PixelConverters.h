// The named one-pixel converters of the opaque copy and the ARGB import: each writes one
// destination pixel from one source pixel and returns the destination pointer. They are the
// family's ConvertPixel under the names the callers use.
#pragma once

#include "engine/draw/PixelConvert.h"

inline BYTE* Convert565To555(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB555, eSurface_RGB565>(d, s), d; }
inline BYTE* Convert565ToRGB888(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB888, eSurface_RGB565>(d, s), d; }
inline BYTE* Convert565ToBGR888(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_BGR888, eSurface_RGB565>(d, s), d; }
inline BYTE* Convert565ToXRGB(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_XRGB8888, eSurface_RGB565>(d, s), d; }
inline BYTE* Convert565ToXBGR(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_XBGR8888, eSurface_RGB565>(d, s), d; }
inline BYTE* Convert555To565(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB565, eSurface_RGB555>(d, s), d; }
inline BYTE* Convert555ToRGB888(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB888, eSurface_RGB555>(d, s), d; }
inline BYTE* Pixel555ToPaletteIndex(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_Palette8, eSurface_RGB555>(d, s), d; }
// 32-bit B, G, R, x sources (the ARGB import); the fourth byte is not read.
inline BYTE* ConvertXRGBTo565(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB565, eSurface_XRGB8888>(d, s), d; }
inline BYTE* ConvertXRGBTo555(BYTE* d, const BYTE* s) { return ConvertPixel<eSurface_RGB555, eSurface_XRGB8888>(d, s), d; }
