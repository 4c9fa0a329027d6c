// Test-only reference model of the effect blits, written straight from the pixel rules in
// plain integer arithmetic: it never reads the blend lookup tables and never calls the
// engine's clip routine, walkers or per-pixel helpers.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"
#include "tests/engine/draw/BlitGeometry.h"
#include "tests/engine/draw/PixelImage.h"

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace fxref {

struct Image : PixelImage {
  SurfaceInfo Info() {
    SurfaceInfo si{};
    si.bValid = 1;
    si.pSurface = data.data();
    si.lPitch = pitch;
    si.rcRect = {0, 0, width, height};
    return si;
  }
};

int BytesOf(int type);
Image MakeImage(int type, int w, int h, int padding);

// Random pixels: valid 4-bit alphas, alphas often at their ends, and (when a key is given) key
// pixels mixed in, with whole-pixel-key types also getting key colours with a non-zero byte 3.
void FillRandom(Image& im, std::mt19937& rng, bool withKey = false, uint32_t key = 0);
uint32_t RandomKey(int type, std::mt19937& rng);

// Table-free arithmetic.
inline int M(int a, int b) { return a * b / 255; }
inline int Inv(int a, int b) { return b * (255 - a) / 255; }
inline int Lerp(int d, int s, int w) { return d + w * (s - d) / 255; }
uint16_t Level(bool is565, int level, uint16_t colour);
uint16_t Pack(bool is565, int r, int g, int b);
void Widen(bool is565, uint16_t w, int& r, int& g, int& b);

bool IsKey(int srcType, const uint8_t* s, uint32_t key);

// One pixel of each family (destination pixel d of dstType in place, source s of srcType).
void RatioPixel(int dt, int st, uint8_t* d, const uint8_t* s, int ratio);
void TwoRatioPixel(int dt, int st, uint8_t* d, const uint8_t* s, int rs, int rd);
void AlphaPixel(int dt, int st, uint8_t* d, const uint8_t* s);

// The blit geometry by the closed form of the stretch rule: fn gets each destination pixel,
// its source pixel and the source pixel's coordinates.
using PixelFn = std::function<void(uint8_t* d, const uint8_t* s, int sx, int sy)>;
void Blt(Image& dst, const Image& src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip,
         const PixelFn& fn);

// Table of geometries that every family runs through: 1:1, stretched up and down, clipped.
using Geometry = BlitGeometry;
extern const std::vector<Geometry> kGeometries;

}  // namespace fxref
