#include "tests/fuzz/FuzzSupport.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/FilePath.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

}  // namespace

// The harnesses change the current directory, so libFuzzer's corpus and artifact paths are
// made absolute before it first uses them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    if (i > 0 && !a.empty() && a[0] != '-') {
      a = Absolute(a);
    } else {
      for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
        const std::string f = flag;
        if (a.compare(0, f.size(), f) == 0 && a.size() > f.size()) {
          const std::string value = a.substr(f.size());
          // A prefix ending in "/" names a directory and must keep that ending.
          a = f + Absolute(value) + (value.back() == '/' ? "/" : "");
        }
      }
    }
    args.push_back(a);
  }
  for (auto& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
  fuzz::Setup();
  return 0;
}

namespace fuzz {

void Setup() {
  // Never destroyed: libFuzzer leaves through exit() from many places.
  static TempDir* dir = [] {
    auto* d = new TempDir;
    std::filesystem::current_path(d->path());
    RefreshCurrentDir();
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
