// The game's full-screen effects on a 640 x 480 frame: noise (one multiply-add per pixel and
// whole-row copies), the block-edge filter (one table per call, each block once) and the grey
// darken, against memcpy of the same bytes.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "game/CEffectBlockEdge.h"
#include "game/CEffectDarken.h"
#include "game/CEffectNoise.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void FillDIB(CDIBPlane& p) {
  p.CreateSurface(640, 480, false);
  DWORD* bits = p.GetImpl()->GetBits();
  for (int i = 0; i < 640 * 480; ++i) bits[i] = (DWORD)(i * 2654435761u) & 0xFFFFFFu;
}

void BM_NoiseSoftwarePlane(benchmark::State& state) {
  CDIBPlane target;
  FillDIB(target);
  CEffectNoise noise;
  for (auto _ : state) noise.OnDraw(&target, 0);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_NoiseSoftwarePlane);

void BM_NoiseScreenPlane555(benchmark::State& state) {
  CFastPlane target;
  target.CreateMemorySurface(640, 480, eSurface_RGB555);
  CEffectNoise noise;
  for (auto _ : state) noise.OnDraw(&target, 0);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_NoiseScreenPlane555);

void BM_BlockEdge(benchmark::State& state) {
  CDIBPlane target;
  FillDIB(target);
  const int n = (int)state.range(0);
  for (auto _ : state) BlockEdgeFilter(&target, n, nullptr);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_BlockEdge)->Arg(2)->Arg(8)->Arg(32);

void BM_DarkenSoftwarePlane(benchmark::State& state) {
  CDIBPlane target;
  FillDIB(target);
  CEffectDarken darken;
  for (auto _ : state) darken.OnDraw(&target, 1);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_DarkenSoftwarePlane);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<DWORD> a(640 * 480, 1), b(640 * 480);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace

BENCHMARK_MAIN();
