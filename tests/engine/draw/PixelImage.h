#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture as the reference models hold it: `bytes` per pixel in rows of `pitch` bytes.
struct PixelImage {
  int type = 0;
  int width = 0, height = 0;
  int bytes = 0;  // per pixel
  int pitch = 0;  // may be larger than width * bytes
  std::vector<uint8_t> data;

  uint8_t* At(int x, int y) { return data.data() + size_t(y) * pitch + size_t(x) * bytes; }
  const uint8_t* At(int x, int y) const { return data.data() + size_t(y) * pitch + size_t(x) * bytes; }

  // Makes this a zeroed w x h picture whose rows are `padding` bytes longer than their pixels.
  void Reset(int surfaceType, int pixelBytes, int w, int h, int padding) {
    type = surfaceType;
    width = w;
    height = h;
    bytes = pixelBytes;
    pitch = w * bytes + padding;
    data.assign(size_t(pitch) * h, 0);
  }
};
