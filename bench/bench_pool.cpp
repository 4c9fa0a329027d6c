// The small-block pool against glibc malloc, both with real threads: each thread takes a
// batch of small blocks, as the engine makes them (a RECT or an int behind a ring pointer),
// and gives them back, last first. The threads run free on the machine's cores (nothing pins
// them), and the time is wall time, so the rate is what all threads do together.
#include "engine/foundation/CMemoryPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kBatch = 64;

std::string PathName(const benchmark::State& state, const char* what) {
  return std::string(what) + ", " + std::to_string(state.threads()) + " thread" + (state.threads() > 1 ? "s" : "");
}

template <class Alloc, class Free>
void RunBatches(benchmark::State& state, Alloc alloc, Free release) {
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = alloc(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) release(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// One pool shared by every thread, as threads share the program's operator new.
CMemoryPool* g_shared = nullptr;

void BM_Pool16(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_shared = new CMemoryPool;
    state.SetLabel("ours:" + PathName(state, "small blocks"));
  }
  // Google Benchmark starts the timed loop of all threads together, after this set-up.
  RunBatches(state, [](size_t n) { return g_shared->Allocate(n); }, [](void* p) { g_shared->Free(p); });
  if (state.thread_index() == 0) {
    delete g_shared;
    g_shared = nullptr;
  }
}

void BM_Malloc16(benchmark::State& state) {
  if (state.thread_index() == 0) state.SetLabel("peer:" + PathName(state, "small blocks"));
  RunBatches(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

#ifdef LUNO_MEMORY_POOL
// The program-wide operators, which are the pool in normal builds.
void BM_GlobalNew16(benchmark::State& state) {
  if (state.thread_index() == 0) state.SetLabel("ours:" + PathName(state, "operator new"));
  RunBatches(state, [](size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); });
}

void BM_MallocForNew16(benchmark::State& state) {
  if (state.thread_index() == 0) state.SetLabel("peer:" + PathName(state, "operator new"));
  RunBatches(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}
#endif

}  // namespace

BENCHMARK(BM_Pool16)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(BM_Malloc16)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
#ifdef LUNO_MEMORY_POOL
BENCHMARK(BM_GlobalNew16)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocForNew16)->Threads(1)->Threads(4)->UseRealTime();
#endif

BENCHMARK_MAIN();
