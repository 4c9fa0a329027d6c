#include "tests/fuzz/FuzzSupport.h"

#include "engine/foundation/CErrorLog.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

void Setup() {
  // Never destroyed: libFuzzer leaves through exit() from many places.
  static TempDir* dir = [] {
    auto* d = new TempDir;
    std::filesystem::current_path(d->path());
    const char* log = std::getenv("FUZZ_LOG");
    if (!log || std::string(log) != "1") ErrorLog.SetMode(0);
    return d;
  }();
  (void)dir;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::filesystem::path p(name);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
}

void RemoveFile(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(name, ec);
}

}  // namespace fuzz
