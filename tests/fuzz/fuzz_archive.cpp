// An archive of the program's "data" folder: the input is "data.dat", and a few names are read
// through it as the engine reads any data file (plain file missing, archive entry found).
#include "engine/foundation/CFileObject.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::WriteFile("data.dat", data, size);
  static const char* const kNames[] = {"data\\a.txt", "data\\sub\\b.bin", "data\\c.bmp"};
  for (const char* name : kNames) {
    CFileObject file;
    if (file.Read(name) != 0) continue;
    // The image is one byte longer than its size and ends in 0.
    const BYTE* image = file.GetMemory();
    volatile BYTE last = image[file.GetSize()];
    (void)last;
    std::string line;
    while (file.ReadLine(line) == 0) {
    }
  }
  return 0;
}
