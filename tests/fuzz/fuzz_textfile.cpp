// A text file read as plain file (with the "TPK1" unscrambling) or as a registered memory
// image, then taken apart with every line reader of the file object.
#include "engine/foundation/CFileObject.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

void ReadAllWays(CFileObject& file, DWORD bufferSize) {
  std::string line;
  while (file.ReadLine(line) == 0) {
  }
  file.Rewind();
  std::vector<char> buffer(bufferSize);
  for (int r = 0; (r = file.ReadLineBuffer(buffer.data(), bufferSize)) != 1 && r != 3;) {
    if (r == 2 && bufferSize < 2) break;  // nothing fits: the cursor never moves
  }
  file.Rewind();
  std::vector<char> text(bufferSize);
  while (file.ReadQuotedText(text.data(), bufferSize) == 0) {
  }
  file.Rewind();
  BYTE chunk[7];
  while (file.ReadData(chunk, sizeof(chunk)) == 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 1) return 0;
  const DWORD bufferSize = data[0];  // 0 included: the readers must refuse it cleanly
  ++data;
  --size;

  fuzz::WriteFile("t.txt", data, size);
  {
    CFileObject file;
    if (file.Read("t.txt") == 0) ReadAllWays(file, bufferSize);
  }
  // A copy of its own, so that reading past the block is seen by ASan.
  std::vector<BYTE> block(data, data + size);
  const std::string name = CFileObject::RegisterMemoryImage(block.data(), (DWORD)block.size());
  {
    CFileObject file;
    if (file.Read(name) == 0) ReadAllWays(file, bufferSize);
  }
  CFileObject::UnregisterMemoryImage(block.data());
  return 0;
}
