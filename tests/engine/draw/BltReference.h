// Test-only reference model of the plain copy families, written straight from the pixel
// rules in plain integer arithmetic. It never reads the blend lookup tables and never calls
// the engine's converters or its clip routine.
#pragma once

#include "platform/gdi.h"
#include "platform/win32types.h"
#include "tests/engine/draw/PixelImage.h"

#include <cstdint>
#include <vector>

namespace bltref {

using Image = PixelImage;

int BytesOf(int type);
Image MakeImage(int type, int w, int h, int padding);

// The palette that the reference uses for RGB555 into the palette type.
void SetPalette(const std::vector<PALETTEENTRY>& palette);

// Writes into d the pixel of dstType that source pixel s of srcType becomes.
void ConvertPixel(int dstType, int srcType, const uint8_t* s, uint8_t* d);

// True when source pixel s of srcType is the key (key value in the source's own type).
bool IsKey(int srcType, const uint8_t* s, uint32_t key);

// The whole blit on dst, by the closed form of the stretch rule. keyed: skip key pixels.
void Blt(Image& dst, const Image& src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip,
         bool keyed, uint32_t key);

}  // namespace bltref
