#pragma once

#include "platform/win32types.h"

#include <cstdint>

// A colour channel of a pixel format given by its bit mask.
struct ColorField {
  int shift = 0;
  int bits = 0;
};

inline ColorField ColorFieldOf(DWORD mask) {
  ColorField f;
  if (!mask) return f;
  while (!(mask & 1)) {
    mask >>= 1;
    ++f.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++f.bits;
  }
  return f;
}

// A channel of `bits` bits widened to 8 by repeating its top bits.
inline uint32_t WidenChannel(uint32_t v, int bits) {
  if (bits >= 8) return v & 0xFF;
  if (bits <= 0) return 0;
  uint32_t out = v << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) out |= out >> bits;
  return out & 0xFF;
}

// The channel's 8-bit value in pixel v; a field wider than 8 bits keeps its top 8.
inline uint32_t TakeChannel(uint32_t v, const ColorField& f) {
  const uint32_t raw = (v >> f.shift) & ((f.bits >= 32) ? 0xFFFFFFFFu : ((1u << f.bits) - 1));
  return f.bits > 8 ? WidenChannel(raw >> (f.bits - 8), 8) : WidenChannel(raw, f.bits);
}
