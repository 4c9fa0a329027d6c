// The 32-bit software plane loading a picture file: the engine's "tqa" image or any picture
// the loader reads. The first byte picks the file's name.
#include "engine/draw/CDIBPlane.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 1) return 0;
  static const char* const kNames[] = {"pic.tqa", "pic.bmp", "pic.png", "pic.tqa"};
  const std::string name = kNames[data[0] & 3];
  fuzz::WriteFile(name, data + 1, size - 1);
  CDIBPlane plane;
  if (data[0] & 4) plane.GetImpl()->SetUseDIBSection(true);
  if (plane.Load(name) == 0) {
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    if (w <= 0 || h <= 0) __builtin_trap();
    plane.HasAlpha();
  }
  fuzz::RemoveFile(name);
  return 0;
}
