// A definition list file read by a numbered cache, then every entry loaded and released.
#include "engine/foundation/CLoadCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace {

class NameCache : public CLoadCache {
 protected:
  int InnerRelease(int n) override { return 0; }
  int InnerLoad(int n) override {
    // Touches the whole name, as a real cache opening the file would.
    return std::strlen(m_lpList[n].name) % 2;
  }
  void AllocEntries() override {}
  void FreeEntries() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::WriteFile("list.txt", data, size);
  NameCache cache;
  if (cache.SetListFile("list.txt") != 0) return 0;
  const int count = cache.GetCount();
  for (int n = -1; n <= count; ++n) cache.Load(n, n & 3);
  cache.IncIdle();
  cache.ReleaseIdle(-2, count + 2, 1);
  cache.ReleaseByNumber(-2, count + 2, 2);
  cache.ReleaseAllByNumber(100);
  // A second reading replaces the first list.
  cache.SetListFile("list.txt");
  for (int n = 0; n < cache.GetCount(); ++n) cache.Release(n);
  return 0;
}
