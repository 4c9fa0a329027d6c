// Writes the seed corpus of every harness: fuzz_seeds <dir> fills <dir>/<harness>/.
#include "tests/fuzz/FuzzSeedData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  // Anything but exactly one argument prints the usage and exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus-dir>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  ForEachFuzzSeed([&](const std::string& harness, const std::string& name, const std::string& bytes) {
    // Makes one directory per harness.
    std::filesystem::create_directories(root / harness);
    // Each seed becomes a file named after it, truncated so that a rerun overwrites the earlier
    // corpus.
    std::ofstream out(root / harness / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
  });
  return 0;
}
