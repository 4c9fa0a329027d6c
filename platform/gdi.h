// GDI over pixel buffers: device contexts, DIB sections and drawing device-independent
// bitmaps into any of the layer's pixel formats. Colour conversion into a DC's format keeps
// the top bits of each channel (no rounding), and writes 0 into unused bits.
#pragma once

#include "platform/win32types.h"

#include <cstddef>

#define BI_RGB 0u
#define BI_RLE8 1u
#define BI_RLE4 2u
#define BI_BITFIELDS 3u

#define DIB_RGB_COLORS 0u
#define DIB_PAL_COLORS 1u

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// GetDeviceCaps indices.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define RC_PALETTE 0x0100

#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR ((HGDIOBJ)(intptr_t)-1)

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes in files");

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// Every GDI object handle points at one of these.
struct HGDIOBJ__ {
  virtual ~HGDIOBJ__();
  // Objects of one kind share a selection slot in a DC (bitmaps are kind 1).
  virtual int Kind() const = 0;
};
#define GDI_KIND_BITMAP 1

// What a DC draws into. bitCount 8 holds indices into the system palette; 16, 24 and 32 hold
// colours described by the three masks.
struct GdiPixelFormat {
  int bitCount;
  DWORD rMask;
  DWORD gMask;
  DWORD bMask;
};
struct GdiTarget {
  BYTE* bits;  // top line
  int width;
  int height;
  LONG pitch;
  GdiPixelFormat format;
};

// Screen DC (any window gives the same one; the layer draws windows from planes).
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
int GetDeviceCaps(HDC dc, int index);

// Top-down (negative height) or bottom-up DIB sections of 1, 4, 8, 16, 24 or 32 bits, zero
// filled. BI_BITFIELDS takes its three masks after the header; 16-bit BI_RGB is 555.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// Draws rows of a DIB into the DC's pixels, converting to the DC's format. The DIB may be
// bottom-up or top-down, uncompressed (1/4/8/16/24/32 bits, BI_RGB or BI_BITFIELDS) or RLE4 /
// RLE8 (whose data length is biSizeImage). Returns the number of lines drawn, 0 on failure.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage);

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

// Writes one pixel of the colour in the DC's format (as GdiStorePixel does); returns the
// colour, or 0xFFFFFFFF for a DC without pixels or a point outside them.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// Layer extensions for the other platform modules.
// A DC over any pixel buffer (DirectDraw surfaces hand these out); freed with DeleteDC.
HDC GdiCreateTargetDC(const GdiTarget& target);
// What the DC draws into; false for a DC without pixels (the screen DC, or nothing selected).
bool GdiGetTarget(HDC dc, GdiTarget* out);
// Object of a kind selected in the DC, or null.
HGDIOBJ GdiGetSelected(HDC dc, int kind);
// Text attributes of a DC (GDI's defaults: black text, white opaque background; bkMode 2 is
// OPAQUE). Null for a null DC.
struct GdiTextState {
  COLORREF textColor;
  COLORREF bkColor;
  int bkMode;
};
GdiTextState* GdiGetTextState(HDC dc);
// Stores an 8-bit colour into a target pixel by truncation; 8-bit targets take the palette
// entry nearest to the colour's top five bits per channel.
void GdiStorePixel(const GdiTarget& target, int x, int y, BYTE r, BYTE g, BYTE b);
// Index of the system palette entry nearest to a colour (sum of channel differences, lowest
// index on a tie).
BYTE GdiNearestPaletteIndex(BYTE r, BYTE g, BYTE b);

// Bytes a DIB needs: the header with its masks and colour table, and the pixel rows. Returns
// false for headers the layer cannot draw (unknown depth or compression, bad sizes, widths or
// heights of more than maxSide). For RLE the pixel size is biSizeImage.
struct DibLayout {
  size_t headerBytes;  // biSize + masks + colour table
  size_t bitsBytes;    // stride * |height|, or biSizeImage for RLE
  int width;
  int height;          // absolute
  bool topDown;
  DWORD colours;       // entries in the colour table
};
bool GdiDibLayout(const BITMAPINFOHEADER* header, int maxSide, DibLayout* out);
