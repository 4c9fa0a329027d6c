// Turning a 640 x 480 picture onto a 640 x 480 plane: the translucent keyed blend (a sprite
// below full alpha), the plane's keyed polygon copy and the additive form, on RGB565 and from
// ARGB onto 32-bit XRGB, against pixman drawing the same turn with nearest sampling (OVER with
// a solid mask of the same strength) and memcpy of the destination's bytes.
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
#include <string>
#include <vector>

namespace {

// Both the picture and the plane are 640 x 480, and the byte rates below count one whole
// destination plane per iteration.
constexpr int kW = 640, kH = 480;
// The pixman peer turns this into radians as kAngle * pi / 256, so 512 steps make a full turn and
// 43 steps come to 43 * 360 / 512, about 30.2 degrees.
constexpr int kAngle = 43;     // about 30 degrees
constexpr int kZoom = 0x10000;

// Rows are packed with no padding. The pitch is exactly kW * bytes (1280 for RGB565, 2560
// otherwise), and the vector holds kW * kH * bytes / 4 words, which is 153600 for RGB565. Only
// RGB565 gets two bytes a pixel; every other type is taken as four.
struct Plane {
  int bytes;
  std::vector<uint32_t> px;  // 32-bit words, so pixman can take the memory as it is
  SurfaceInfo info{};
  Plane(int type, unsigned seed) : bytes(type == eSurface_RGB565 ? 2 : 4), px(size_t(kW) * kH * bytes / 4) {
    // A fixed seed gives the same bytes on every run and in every benchmark, so the engine and
    // pixman work on identical pictures (source seed 1, destination seed 2).
    std::mt19937 rng(seed);
    for (auto& p : px) p = rng();
    info.bValid = 1;
    info.pSurface = reinterpret_cast<BYTE*>(px.data());
    info.lPitch = kW * bytes;
    info.rcRect = {0, 0, kW, kH};
  }
  size_t Bytes() const { return px.size() * 4; }
};

// The corners the sprite front end hands over for a full-screen picture turned about its centre.
RotateQuad Quad() {
  // The plane only gives MakeRotateQuad a full-size ARGB shape to take the corners from. It is
  // dropped when the function returns, and only the quad is kept.
  CFastPlane shape;
  shape.CreateMemorySurface(kW, kH, eSurface_ARGB8888);
  RotateQuad q{};
  MakeRotateQuad(&shape, nullptr, 0, 0, kAngle, kZoom, eRotateAnchor_Center, q);
  return q;
}

void RunEngine(benchmark::State& state, PolygonFamily family, int dstType, int srcType, int ratio) {
  // Called before the timed loop, so building the tables is not counted in any iteration.
  BuildBlendTables();
  Plane src(srcType, 1), dst(dstType, 2);
  const RotateQuad q = Quad();
  for (auto _ : state) {
    // The quad's source and destination corners are the same on every iteration, and the
    // destination is not reset, so each pass draws over the last one's result.
    PolygonSurface(family, &dst.info, dstType, &src.info, srcType, 0x1234, ratio, q.src, q.dst, nullptr, 0, 4);
    benchmark::ClobberMemory();
  }
  // Counts the whole destination plane (614400 bytes for RGB565, 1228800 for 32-bit), even where
  // the turned picture leaves pixels untouched.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.Bytes()));
}

std::string RotateName(int dstType) { return dstType == eSurface_RGB565 ? "rotate blend RGB565" : "rotate blend ARGB to XRGB"; }

void BM_Engine_RotateBlend(benchmark::State& state, int d, int s) {
  state.SetLabel("ours:" + RotateName(d));
  RunEngine(state, PolygonFamily::BlendKey, d, s, 128);
}
void BM_Engine_RotateKeyCopy(benchmark::State& state, int d, int s) { RunEngine(state, PolygonFamily::Key, d, s, 255); }
void BM_Engine_RotateAdd(benchmark::State& state, int d, int s) { RunEngine(state, PolygonFamily::Add, d, s, 128); }

void BM_Pixman_RotateOver(benchmark::State& state, int dstType, int srcType) {
  state.SetLabel("peer:" + RotateName(dstType));
  Plane src(srcType, 1), dst(dstType, 2);
  auto format = [](int t) {
    // ARGB8888 maps to a8r8g8b8 and any other 32-bit type to x8r8g8b8, so pixman ignores the XRGB
    // destination's top byte.
    return t == eSurface_RGB565 ? PIXMAN_r5g6b5 : t == eSurface_ARGB8888 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
  };
  pixman_image_t* s = pixman_image_create_bits(format(srcType), kW, kH, src.px.data(), kW * src.bytes);
  pixman_image_t* d = pixman_image_create_bits(format(dstType), kW, kH, dst.px.data(), kW * dst.bytes);
  // Alpha 128 * 257 = 32896 is pixman's 16-bit form of 128 out of 255, the same strength the
  // engine's blend and additive runs are given.
  const pixman_color_t half = {0, 0, 0, 128 * 257};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  // Destination to source: turn back about the centre.
  const double a = kAngle * 3.14159265358979 / 256;
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-kW / 2), pixman_int_to_fixed(-kH / 2));
  // cos and -sin rotate by -a: pixman maps destination coordinates to source coordinates, so the
  // image transform is the inverse of the turn that is drawn.
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)), pixman_double_to_fixed(-std::sin(a)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kW / 2), pixman_int_to_fixed(kH / 2));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.Bytes()));
  pixman_image_unref(mask);
  pixman_image_unref(d);
  pixman_image_unref(s);
}

// The bandwidth floor for the same type: one copy of the whole plane's bytes per iteration, with
// no turning or blending.
void BM_Memcpy(benchmark::State& state, int type) {
  Plane src(type, 1), dst(type, 2);
  for (auto _ : state) {
    std::memcpy(dst.px.data(), src.px.data(), dst.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.Bytes()));
}

}  // namespace

constexpr int k565 = eSurface_RGB565, kX32 = eSurface_XRGB8888, kA32 = eSurface_ARGB8888;
BENCHMARK_CAPTURE(BM_Engine_RotateBlend, rgb565, k565, k565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Engine_RotateKeyCopy, rgb565, k565, k565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Engine_RotateAdd, rgb565, k565, k565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman_RotateOver, rgb565, k565, k565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memcpy, rgb565, k565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Engine_RotateBlend, xrgb32_from_argb32, kX32, kA32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Engine_RotateKeyCopy, xrgb32_from_argb32, kX32, kA32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Engine_RotateAdd, xrgb32_from_argb32, kX32, kA32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman_RotateOver, xrgb32_from_argb32, kX32, kA32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memcpy, xrgb32, kX32)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
