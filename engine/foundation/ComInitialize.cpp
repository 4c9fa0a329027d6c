#include "engine/foundation/ComInitialize.h"

#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/sjis.h"

#include <map>

namespace {

struct ComTable {
  CCriticalSection cs;
  std::map<DWORD, int> counts;
};

// Built on first use: holders may be constructed during static initialisation.
ComTable& Table() {
  static ComTable table;
  return table;
}

}  // namespace

int ComInitialize() {
  DWORD thread = GetCurrentThreadId();
  ComTable& t = Table();
  bool first = false;
  {
    CCriticalSection::Lock lock(t.cs);
    auto it = t.counts.find(thread);
    if (it == t.counts.end()) {
      t.counts.emplace(thread, 1);
      first = true;
    } else {
      ++it->second;
    }
  }
  if (!first) return 0;
  // S_FALSE (already started in this thread) is a success that needs its own
  // CoUninitialize, so it counts as started.
  HRESULT hr = CoInitialize(nullptr);
  if (hr >= 0) return 0;
  // Not started: forget the thread, so that the next call tries again and the
  // matching ComUninitialize does not stop what never started.
  {
    CCriticalSection::Lock lock(t.cs);
    t.counts.erase(thread);
  }
  ErrorLog.Out(SJ("CoInitializeに失敗..."));
  return 1;
}

void ComUninitialize() {
  DWORD thread = GetCurrentThreadId();
  ComTable& t = Table();
  CCriticalSection::Lock lock(t.cs);
  auto it = t.counts.find(thread);
  if (it == t.counts.end()) return;
  if (--it->second == 0) {
    CoUninitialize();
    t.counts.erase(it);
  }
}
