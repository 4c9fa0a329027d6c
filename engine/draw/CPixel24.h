// The 3-byte pixel of the 24-bit types as a value, bytes in memory order.
#pragma once

#include "platform/win32types.h"

struct CPixel24 {
  BYTE b[3];

  CPixel24() = default;
  CPixel24(const CPixel24& src) {
    b[0] = src.b[0];
    b[1] = src.b[1];
    b[2] = src.b[2];
  }
  CPixel24& operator=(const CPixel24& src) {
    b[0] = src.b[0];
    b[1] = src.b[1];
    b[2] = src.b[2];
    return *this;
  }
};
static_assert(sizeof(CPixel24) == 3);
