// The pixel of the 16-bit alpha types (RGB565A4, RGB555A4) as a value.
#pragma once

#include "platform/win32types.h"

#include <cstring>

// Colour word in bytes 0-1, opacity 0..15 in byte 2; byte 3 belongs to nobody, so
// assigning one never touches it.
struct CPixel16A {
  WORD wColor = 0;
  BYTE byAlpha = 0;
  BYTE byUnused = 0;

  static CPixel16A FromOpaque(WORD colour) { return CPixel16A{colour, 15, 0}; }

  CPixel16A() = default;
  CPixel16A(WORD colour, BYTE alpha, BYTE unused) : wColor(colour), byAlpha(alpha), byUnused(unused) {}
  CPixel16A(const CPixel16A&) = default;

  CPixel16A& operator=(const CPixel16A& src) {
    wColor = src.wColor;
    byAlpha = src.byAlpha;
    return *this;
  }

  // Pixel memory is plain bytes; these read and write one pixel there without aliasing.
  static CPixel16A Load(const BYTE* p) {
    WORD colour;
    std::memcpy(&colour, p, 2);
    return CPixel16A(colour, p[2], p[3]);
  }
  void StoreTo(BYTE* p) const {
    std::memcpy(p, &wColor, 2);
    p[2] = byAlpha;
  }
};
static_assert(sizeof(CPixel16A) == 4);
