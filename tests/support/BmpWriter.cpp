/*
 * Writes a 54-byte BMP header, then 24-bit pixel rows, bottom row first, each padded to four
 * bytes.
 */
#include "tests/support/BmpWriter.h"

std::string MakeBmp24(int w, int h, const std::function<uint32_t(int x, int y)>& colour) {
  // Rounds up to four bytes: w = 5 gives 15 bytes, stored as 16.
  const int row = (w * 3 + 3) & ~3;
  const uint32_t dataSize = (uint32_t)(row * h);
  std::string b(54 + (size_t)dataSize, '\0');
  auto put = [&b](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = (char)((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, (uint32_t)b.size(), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, (uint32_t)w, 4);
  put(22, (uint32_t)h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, dataSize, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(54 + (size_t)(h - 1 - y) * row + (size_t)x * 3, colour(x, y), 3);
  return b;
}

std::string MakeBmp24(int w, int h, uint32_t colour) {
  return MakeBmp24(w, h, [colour](int, int) { return colour; });
}
