#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// The bandwidth limit every blit is compared against: a 640 x 480 x 4 byte copy.
static void BM_MemcpyFrame32(benchmark::State& state) {
  std::vector<unsigned char> src(640 * 480 * 4, 1), dst(640 * 480 * 4);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)src.size());
}
BENCHMARK(BM_MemcpyFrame32);

BENCHMARK_MAIN();
