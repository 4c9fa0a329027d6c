// Test-only model of the add, subtract and fade blits in plain integer arithmetic: channel
// fields, products divided by 255 or 15, min and max. It reads no lookup table and shares no
// code with the engine.
#pragma once

#include "platform/win32types.h"

#include <cstdint>
#include <vector>

namespace addsubref {

struct Family {
  bool sub, keyed, ratio;
};

// The new value of destination pixel d (type dt) combined with source pixel s (type st).
uint32_t Pixel(const Family& f, int dt, int st, uint32_t d, uint32_t s, unsigned ratio, uint32_t key);

// True when s (type st) is the key.
bool IsKey(int st, uint32_t s, uint32_t key);

uint32_t Fade(int type, uint32_t p, unsigned level);
uint32_t Color(int type, uint32_t p, uint32_t colour, bool sub);

// A plane's pixels as values, row by row.
struct Picture {
  int type, w, h;
  std::vector<uint32_t> px;
  uint32_t& At(int x, int y) { return px[size_t(y) * w + x]; }
  uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// The whole blit, placed, stretched and clipped by the closed form of the stretch rule.
void Blt(const Family& f, Picture& dst, const Picture& src, int x, int y, unsigned ratio, uint32_t key,
         const RECT* srcRect, const int* dstSize, const RECT* clip);

}  // namespace addsubref
