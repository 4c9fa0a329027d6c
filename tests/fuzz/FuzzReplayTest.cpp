// A harness built as an ordinary test: its seeds and every input kept in
// tests/fuzz/found/<harness>/ run through its entry point under the sanitizers, so that a
// crash the fuzzer found stays mended without clang or libFuzzer.
#include "tests/fuzz/FuzzSeedData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunInput(const std::string& bytes) {
  // An exact copy, so that a read past the end of the input is caught.
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  copy.shrink_to_fit();
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

TEST(FuzzReplay, SeedsAndFoundInputs) {
  int seeds = 0;
  ForEachFuzzSeed([&](const std::string& harness, const std::string& name, const std::string& bytes) {
    if (harness != LUNO_FUZZ_HARNESS) return;
    SCOPED_TRACE("seed " + name);
    RunInput(bytes);
    ++seeds;
  });
  EXPECT_GT(seeds, 0) << "no seed for " << LUNO_FUZZ_HARNESS;

  const std::filesystem::path found = std::filesystem::path(LUNO_SOURCE_DIR) / "tests/fuzz/found" / LUNO_FUZZ_HARNESS;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(found, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    SCOPED_TRACE("found input " + f.filename().string());
    std::ifstream in(f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    RunInput(ss.str());
  }
  // Empty and one-byte inputs reach the early exits.
  RunInput("");
  RunInput(std::string(1, '\0'));
  fuzz::Teardown();
}

}  // namespace
