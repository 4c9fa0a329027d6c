// The add and fade effects on a 640 x 480 plane of RGB565 and 32 bits, against pixman doing the
// same operation (saturating ADD of a picture; for the fade, IN_REVERSE with a solid, which
// multiplies every channel by the solid's alpha) and memcpy of the same bytes.
#include "engine/draw/BlendTables.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/effects/addsub/AddSubBltLoop.h"
#include "engine/draw/effects/addsub/FadeLoop.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

struct Plane {
  int type, bytes, pitch;
  std::vector<uint32_t> words;  // 4-byte aligned rows for pixman
  SurfaceInfo info;

  explicit Plane(int t) : type(t), bytes(GetSurfaceBytesPerPixel(t)) {
    pitch = (kW * bytes + 15) & ~15;
    words.assign(size_t(pitch) * kH / 4, 0);
    std::mt19937 rng(uint32_t(t) * 77);
    for (auto& w : words) w = rng() & (t == eSurface_RGB555 ? 0x7FFF7FFFu : 0xFFFFFFFFu);
    info = SurfaceInfo{1, reinterpret_cast<BYTE*>(words.data()), pitch, {0, 0, kW, kH}};
  }
  pixman_image_t* Image(pixman_format_code_t f) {
    return pixman_image_create_bits(f, kW, kH, words.data(), pitch);
  }
};

pixman_format_code_t PixmanFormat(int type) {
  return type == eSurface_RGB565 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
}

void SetBytes(benchmark::State& state, const Plane& p) {
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * p.bytes);
}

void BM_Engine_Add(benchmark::State& state, int type) {
  BuildBlendTables();
  Plane src(type), dst(type);
  const AddSubBltLoopFn loop = GetAddSubBltLoop<kAddFamily>(type, type);
  for (auto _ : state) {
    loop(&dst.info, &src.info, 0, 255, 0, 0, nullptr, nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, dst);
}

void BM_Engine_AddRatio(benchmark::State& state, int type) {
  BuildBlendTables();
  Plane src(type), dst(type);
  const AddSubBltLoopFn loop = GetAddSubBltLoop<kAddRatioFamily>(type, type);
  for (auto _ : state) {
    loop(&dst.info, &src.info, 0, 128, 0, 0, nullptr, nullptr, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, dst);
}

void BM_Engine_Fade(benchmark::State& state, int type) {
  BuildBlendTables();
  Plane dst(type);
  for (auto _ : state) {
    FadeLoop(&dst.info, type, 128, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, dst);
}

void BM_Pixman_Add(benchmark::State& state, int type) {
  Plane src(type), dst(type);
  pixman_image_t* s = src.Image(PixmanFormat(type));
  pixman_image_t* d = dst.Image(PixmanFormat(type));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetBytes(state, dst);
}

void BM_Pixman_Fade(benchmark::State& state, int type) {
  Plane dst(type);
  pixman_image_t* d = dst.Image(PixmanFormat(type));
  const pixman_color_t level = {0, 0, 0, 128 * 257};
  pixman_image_t* solid = pixman_image_create_solid_fill(&level);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_IN_REVERSE, solid, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(solid);
  pixman_image_unref(d);
  SetBytes(state, dst);
}

void BM_Memcpy(benchmark::State& state, int type) {
  Plane src(type), dst(type);
  const size_t n = dst.words.size() * 4;
  for (auto _ : state) {
    std::memcpy(dst.words.data(), src.words.data(), n);
    benchmark::ClobberMemory();
  }
  SetBytes(state, dst);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Engine_Add, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Pixman_Add, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Add, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Pixman_Add, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_Fade, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Pixman_Fade, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Fade, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Pixman_Fade, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Memcpy, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Memcpy, xrgb32, eSurface_XRGB8888);

BENCHMARK_MAIN();
