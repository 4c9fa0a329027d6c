// The picture loader over a picture file in memory (BMP in place, else the OLE reader for PNG,
// JPEG, GIF and BMP), then everything a plane asks of it: size, drawing into a 32-bit DC,
// 32-bit pixels and the palette. The first byte picks the file's extension.
#include "engine/draw/CPictureLoader.h"
#include "platform/gdi.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 1) return 0;
  static const char* const kSuffixes[] = {"bmp", "png", "jpg", "gif"};
  const std::string suffix = kSuffixes[data[0] & 3];
  std::vector<BYTE> file(data + 1, data + size);  // exact size for ASan

  CPictureLoader loader;
  if (loader.LoadMemory(file.data(), file.size(), suffix) != 0) return 0;
  int w = 0, h = 0;
  if (loader.GetSize(&w, &h) != 0) return 0;
  if (w <= 0 || h <= 0 || w > CPictureLoader::kMaxSide || h > CPictureLoader::kMaxSide) __builtin_trap();

  // A target smaller than most pictures, so that clipping is exercised too.
  constexpr int kTarget = 48;
  std::vector<BYTE> bits((size_t)kTarget * kTarget * 4);
  GdiPixelFormat format{32, 0xFF0000, 0xFF00, 0xFF};
  HDC dc = GdiCreateTargetDC(GdiTarget{bits.data(), kTarget, kTarget, kTarget * 4, format});
  loader.Render(dc);
  DeleteDC(dc);

  if ((long long)w * h <= (1 << 20)) {
    std::vector<DWORD> pixels((size_t)w * h);
    loader.GetPixels32(pixels.data(), w * 4);
  }
  PALETTEENTRY palette[256];
  loader.GetPalette(palette);
  return 0;
}
