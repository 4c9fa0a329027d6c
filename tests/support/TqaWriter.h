// Builds files in the engine's "tqa" image format for test fixtures: a 24-byte header and then
// 0xAARRGGBB pixels, top row first, stored raw or LZSS-packed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TqaWriter {
 public:
  // Header fields, for tests that damage a file on purpose.
  enum Field : size_t { kFirstWord = 0, kWidth = 4, kHeight = 8, kPacked = 12, kDataSize = 16, kLastWord = 20 };
  static constexpr size_t kHeaderSize = 24;

  // width x height pixels; the data size is their byte count. With pack the data is the LZSS
  // stream that unpacks to them and the compression flag is 1.
  static std::string Build(int width, int height, const std::vector<uint32_t>& pixels, bool pack,
                           uint32_t firstWord = 0, uint32_t lastWord = 0);
  static void Put(std::string& file, Field field, uint32_t value);
};
