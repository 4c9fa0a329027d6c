// LZSS unpacking: 4 bytes of unpacked length (little-endian, kept under 128 KiB; the callers
// bound it), then the packed bytes.
#include "engine/foundation/CLZSSDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const DWORD outSize = ((DWORD)data[0] | ((DWORD)data[1] << 8) | ((DWORD)data[2] << 16)) & 0x1FFFF;
  data += 4;
  size -= 4;
  std::vector<BYTE> src(data, data + size);  // exact size, so ASan sees any over-read

  CLZSSDecoder decoder;
  BYTE* allocated = nullptr;
  const int a = decoder.Decode(src.data(), (DWORD)src.size(), allocated, outSize, true);
  std::vector<BYTE> given(outSize);
  BYTE* out = given.data();
  const int b = decoder.Decode(src.data(), (DWORD)src.size(), out, outSize, false);
  // The decoder starts every call afresh: both calls give the same bytes.
  if (a != b || (outSize && std::memcmp(allocated, given.data(), outSize) != 0)) std::abort();
  delete[] allocated;
  return 0;
}
