// The pixel of the 16-bit alpha types (RGB565A4, RGB555A4) as a value.
#pragma once

#include "platform/win32types.h"

#include <cstring>

// Colour word in bytes 0-1, opacity 0..15 in byte 2; byte 3 belongs to nobody, so
// assigning one never touches it.
struct CPixel16A {
  WORD wColor;
  BYTE byAlpha;
  BYTE byUnused;

  static CPixel16A FromOpaque(WORD colour) { return CPixel16A{colour, 15, 0}; }

  CPixel16A& operator=(const CPixel16A& src) {
    wColor = src.wColor;
    byAlpha = src.byAlpha;
    return *this;
  }

  // Pixel memory is plain bytes; these read and write one pixel there without aliasing.
  static CPixel16A Load(const BYTE* p) {
    CPixel16A v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  void StoreTo(BYTE* p) const {
    std::memcpy(p, &wColor, 2);
    p[2] = byAlpha;
  }
};
static_assert(sizeof(CPixel16A) == 4);
