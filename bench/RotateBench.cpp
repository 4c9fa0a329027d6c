// Turning and zooming a 640 x 480 picture onto a 640 x 480 RGB565 plane: the translucent
// keyed blend (a sprite below full alpha), the plane's keyed polygon copy and the additive
// form, against pixman drawing the same turn with nearest sampling (OVER with a solid mask of
// the same strength) and memcpy of the destination's bytes.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/effects/rotate/PolygonSurface.h"
#include "engine/draw/effects/rotate/RotateQuad.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kAngle = 43;     // about 30 degrees
constexpr int kZoom = 0x10000;

struct Plane565 {
  std::vector<uint16_t> px = std::vector<uint16_t>(size_t(kW) * kH);
  SurfaceInfo info{};
  explicit Plane565(unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& p : px) p = uint16_t(rng());
    info.bValid = 1;
    info.pSurface = reinterpret_cast<BYTE*>(px.data());
    info.lPitch = kW * 2;
    info.rcRect = {0, 0, kW, kH};
  }
};

// The corners the sprite front end hands over for a full-screen picture turned about its centre.
RotateQuad Quad() {
  CFastPlane shape;
  shape.CreateMemorySurface(kW, kH, eSurface_ARGB8888);
  RotateQuad q{};
  MakeRotateQuad(&shape, nullptr, 0, 0, kAngle, kZoom, eRotateAnchor_Center, q);
  return q;
}

void RunEngine(benchmark::State& state, PolygonFamily family, int ratio) {
  BuildBlendTables();
  Plane565 src(1), dst(2);
  const RotateQuad q = Quad();
  for (auto _ : state) {
    PolygonSurface(family, &dst.info, eSurface_RGB565, &src.info, eSurface_RGB565, 0x1234, ratio, q.src, q.dst,
                   nullptr, 0, 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}

void BM_Engine_RotateBlend565(benchmark::State& state) { RunEngine(state, PolygonFamily::BlendKey, 128); }
void BM_Engine_RotateKeyCopy565(benchmark::State& state) { RunEngine(state, PolygonFamily::Key, 255); }
void BM_Engine_RotateAdd565(benchmark::State& state) { RunEngine(state, PolygonFamily::Add, 128); }

void BM_Pixman_RotateOver565(benchmark::State& state) {
  Plane565 src(1), dst(2);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(src.px.data()), kW * 2);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(dst.px.data()), kW * 2);
  const pixman_color_t half = {0, 0, 0, 128 * 257};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  // Destination to source: turn back about the centre.
  const double a = kAngle * 3.14159265358979 / 256;
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-kW / 2), pixman_int_to_fixed(-kH / 2));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)), pixman_double_to_fixed(-std::sin(a)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kW / 2), pixman_int_to_fixed(kH / 2));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
  pixman_image_unref(mask);
  pixman_image_unref(d);
  pixman_image_unref(s);
}

void BM_Memcpy565(benchmark::State& state) {
  Plane565 src(1), dst(2);
  for (auto _ : state) {
    std::memcpy(dst.px.data(), src.px.data(), dst.px.size() * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}

}  // namespace

BENCHMARK(BM_Engine_RotateBlend565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine_RotateKeyCopy565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine_RotateAdd565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_RotateOver565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy565)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
