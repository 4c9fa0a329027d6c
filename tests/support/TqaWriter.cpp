/*
 * Builds a tqa file: a zeroed 24-byte header filled field by field, followed by the pixel bytes,
 * raw or LZSS-packed.
 */
#include "tests/support/TqaWriter.h"

#include "tests/support/ArchiveWriter.h"

std::string TqaWriter::Build(int width, int height, const std::vector<uint32_t>& pixels, bool pack,
                             uint32_t firstWord, uint32_t lastWord) {
  std::string raw;
  raw.reserve(pixels.size() * 4);
  // Each pixel becomes four bytes, lowest first, so 0xAARRGGBB is stored as BB GG RR AA.
  for (uint32_t p : pixels)
    for (int i = 0; i < 4; ++i) raw.push_back(char((p >> (8 * i)) & 0xFF));
  std::string file(kHeaderSize, '\0');
  Put(file, kFirstWord, firstWord);
  Put(file, kWidth, uint32_t(width));
  Put(file, kHeight, uint32_t(height));
  Put(file, kPacked, pack ? 1u : 0u);
  // Counts the unpacked bytes even when packing, so 2x2 pixels give 16.
  Put(file, kDataSize, uint32_t(raw.size()));
  Put(file, kLastWord, lastWord);
  return file + (pack ? ArchiveWriter::PackLzss(raw) : raw);
}

void TqaWriter::Put(std::string& file, Field field, uint32_t value) {
  ArchiveWriter::PutLE32(file, field, value);
}
