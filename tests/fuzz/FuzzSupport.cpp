#include "tests/fuzz/FuzzSupport.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/testing.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TqaWriter.h"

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

namespace {

// The run's program directory and the directory it was entered from.
TempDir* g_dir = nullptr;
std::string g_before;

}  // namespace

void Setup() {
  static const bool keepLog = [] {
    const char* log = std::getenv("FUZZ_LOG");
    return log && std::string(log) == "1";
  }();
  // Again for every input: the code under test may switch the log on (a malformed layout line
  // does), and it would stay on for every input after it.
  if (!keepLog) ErrorLog.SetMode(0);
  // Never destroyed in a fuzzing run: libFuzzer leaves through exit() from many places.
  if (g_dir) return;
  g_before = std::filesystem::current_path().string();
  g_dir = new TempDir;
  std::filesystem::current_path(g_dir->path());
  RefreshCurrentDir();
  // A fuzzing run that ends (time or run limit) leaves through exit(): its directory goes with
  // it. A crash leaves through _Exit and keeps it.
  std::atexit(Teardown);
}

void Teardown() {
  if (!g_dir) return;
  std::error_code ec;
  std::filesystem::current_path(g_before, ec);
  RefreshCurrentDir();
  delete g_dir;
  g_dir = nullptr;
  ErrorLog.SetMode(1);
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

void StartClock(uint32_t ms) {
  if (!testing_hooks::FakeClockActive()) testing_hooks::UseFakeClock((DWORD)ms);
  testing_hooks::SetClock((DWORD)ms);
  testing_hooks::TakeSleeps();
}

void WriteSamplePictures() {
  static const bool written = [] {
    auto gradient = [](int x, int y) { return uint32_t(x * 16) << 16 | uint32_t(y * 20) << 8 | 0x40; };
    std::vector<uint32_t> alpha;
    for (int i = 0; i < 16 * 8; ++i) alpha.push_back(uint32_t(i * 2) << 24 | uint32_t(i) * 0x010203u);
    for (const std::string dir : {"", "data/images/"}) {
      if (!dir.empty()) std::filesystem::create_directories(dir);
      WriteFile(dir + "a.bmp", MakeBmp24(16, 12, gradient));
      WriteFile(dir + "b.bmp", MakeBmp24(640, 480, 0x203040));
      WriteFile(dir + "t.tqa", TqaWriter::Build(16, 8, alpha, true));
    }
    return true;
  }();
  (void)written;
}

}  // namespace fuzz
