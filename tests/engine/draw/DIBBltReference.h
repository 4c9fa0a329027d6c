// A test-only model of the 32-bit plane's two-plane blitters in plain integer arithmetic:
// per-channel formulas and closed-form sampling, sharing no code with the engine.
#pragma once

#include "engine/draw/CDIBPlane.h"

#include <cstdint>
#include <random>
#include <vector>

namespace dibref {

enum class Op {
  Copy,
  HalfBlend,
  RateBlend,
  Add,
  Sub,
  CopyClearAlpha,
  CopyKeepAlpha,
  Alpha,
  AlphaRGB,
};

enum class Key { None, Whole, Colour };

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t& at(int x, int y) { return px[size_t(y) * w + x]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// The pixel op on one destination pixel d with source pixel s.
uint32_t ApplyOp(Op op, bool mmx, uint32_t d, uint32_t s, uint32_t dstRates, uint32_t srcRates);

struct Geometry {
  bool hasSrcRect = false;
  RECT srcRect{};
  long long x = 0, y = 0;
  bool hasSize = false;
  int size[2] = {0, 0};
  bool hasClip = false;
  RECT clip{};
};

// The whole destination after the blit, from its picture before it.
Picture Blit(const Picture& dst, const Picture& src, uint32_t key, const Geometry& g, Op op, Key keyTest,
             bool mirror, bool mmx, uint32_t dstRates = 0, uint32_t srcRates = 0);

// Pictures and planes.
Picture RandomPicture(std::mt19937& rng, int w, int h, uint32_t key);
void Put(CDIBPlane& plane, const Picture& p);
Picture Get(CDIBPlane& plane);

}  // namespace dibref
