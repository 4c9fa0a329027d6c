#include "engine/foundation/CMemoryPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Small blocks as the engine makes them: a RECT or an int behind a ring pointer.
// Each pass takes a batch of blocks and gives them back, last first.

namespace {

constexpr int kBatch = 64;

void BM_PoolAllocFree16(benchmark::State& state) {
  auto pool = std::make_unique<CMemoryPool>();
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = pool->Allocate(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) pool->Free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PoolAllocFree16);

void BM_MallocFree16(benchmark::State& state) {
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = std::malloc(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) std::free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocFree16);

// The global operators, which are the pool in normal builds.
void BM_GlobalNewDelete16(benchmark::State& state) {
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = ::operator new(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) ::operator delete(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_GlobalNewDelete16);

// Contended: every thread shares the one pool, as threads share global new.
void BM_PoolAllocFree16Threads(benchmark::State& state) {
  static CMemoryPool* shared = nullptr;
  if (state.thread_index() == 0) shared = new CMemoryPool;
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = shared->Allocate(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) shared->Free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  if (state.thread_index() == 0) {
    delete shared;
    shared = nullptr;
  }
}
BENCHMARK(BM_PoolAllocFree16Threads)->Threads(1)->Threads(4);

void BM_MallocFree16Threads(benchmark::State& state) {
  void* blocks[kBatch];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) blocks[i] = std::malloc(16);
    benchmark::DoNotOptimize(blocks);
    for (int i = kBatch - 1; i >= 0; --i) std::free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocFree16Threads)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
