#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A 24-bit bottom-up BMP file, w x h, each pixel the colour 0x00RRGGBB that colour(x, y) gives
// (y = 0 is the top line).
std::string MakeBmp24(int w, int h, const std::function<uint32_t(int x, int y)>& colour);

// The same in one colour.
std::string MakeBmp24(int w, int h, uint32_t colour);
