/*
 * Per-type rules for surfaces: bytes per pixel, the alpha type paired with a screen type, and
 * conversion between COLORREF colours and raw pixel values. Colour-to-pixel keeps each channel's
 * top bits and pixel-to-colour shifts them back with zero low bits, so a round trip can lose low
 * bits. ReadSurfacePixel goes through GetSurfaceBytesPerPixel, so a new type needs a case there to
 * be readable.
 */
#include "engine/draw/SurfaceType.h"

int GetSurfaceBytesPerPixel(int type) {
  switch (type) {
    case eSurface_Palette8:
      return 1;
    case eSurface_RGB565:
    case eSurface_RGB555:
      return 2;
    case eSurface_RGB888:
    case eSurface_BGR888:
      return 3;
    case eSurface_XRGB8888:
    case eSurface_XBGR8888:
    case eSurface_RGB565A4:
    case eSurface_RGB555A4:
    case eSurface_ARGB8888:
    case eSurface_ABGR8888:
      return 4;
    default:
      return 0;
  }
}

// Palette screens get the 555 alpha type, the same as RGB555.
int GetAlphaSurfaceType(int screenType) {
  switch (screenType) {
    case eSurface_RGB565:
      return eSurface_RGB565A4;
    case eSurface_Palette8:
    case eSurface_RGB555:
      return eSurface_RGB555A4;
    case eSurface_RGB888:
    case eSurface_XRGB8888:
      return eSurface_ARGB8888;
    case eSurface_BGR888:
    case eSurface_XBGR8888:
      return eSurface_ABGR8888;
    default:
      return 0;
  }
}

int ColorToSurfacePixel(int type, COLORREF colour) {
  // The colour -1 means no colour and gives -1 whatever the type.
  if (colour == (COLORREF)-1) return -1;
  const DWORD r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  switch (type) {
    case eSurface_Palette8:
      return (int)colour;
    case eSurface_RGB565:
    case eSurface_RGB565A4:
      // Red 0xFF, green 0x80, blue 0x40 gives (31<<11)|(32<<5)|8 = 0xFC08.
      return (int)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    case eSurface_RGB555:
    case eSurface_RGB555A4:
      return (int)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    case eSurface_RGB888:
    case eSurface_XRGB8888:
    case eSurface_ARGB8888:
      // COLORREF is 0x00BBGGRR, so red and blue swap places to form 0x00RRGGBB, which these types
      // store as bytes B, G, R.
      return (int)((r << 16) | (g << 8) | b);
    case eSurface_BGR888:
    case eSurface_XBGR8888:
    case eSurface_ABGR8888:
      // These types store R, G, B in memory, the same order as the colour's low bytes, so the
      // value passes through unchanged.
      return (int)(colour & 0xFFFFFF);
    default:
      return -1;
  }
}

COLORREF SurfacePixelToColor(int type, DWORD pixel) {
  switch (type) {
    case eSurface_RGB565:
    case eSurface_RGB565A4:
      // 0xFC08 gives red 0xF8, green 0x80, blue 0x40; the low bits dropped on the way in stay
      // zero.
      return RGB((BYTE)(((pixel >> 11) & 0x1F) << 3), (BYTE)(((pixel >> 5) & 0x3F) << 2),
                 (BYTE)((pixel & 0x1F) << 3));
    case eSurface_RGB555:
    case eSurface_RGB555A4:
      return RGB((BYTE)(((pixel >> 10) & 0x1F) << 3), (BYTE)(((pixel >> 5) & 0x1F) << 3),
                 (BYTE)((pixel & 0x1F) << 3));
    case eSurface_RGB888:
    case eSurface_XRGB8888:
    case eSurface_ARGB8888:
      return RGB((BYTE)(pixel >> 16), (BYTE)(pixel >> 8), (BYTE)pixel);
    case eSurface_BGR888:
    case eSurface_XBGR8888:
    case eSurface_ABGR8888:
      // Bits 24..31, including any alpha byte, are cleared.
      return pixel & 0xFFFFFF;
    default:
      return 0;
  }
}

DWORD ReadSurfacePixel(int type, const BYTE* p) {
  // Built byte by byte, so p need not be aligned; for types without pixels p is not read and 0 is
  // returned.
  switch (GetSurfaceBytesPerPixel(type)) {
    case 1:
      return p[0];
    case 2:
      return (DWORD)p[0] | ((DWORD)p[1] << 8);
    case 3:
      return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16);
    case 4:
      return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
    default:
      return 0;
  }
}
