// The add and fade effects on a 640 x 480 plane of RGB565 and 32 bits, against pixman doing the
// same operation (saturating ADD of a picture, straight or through a solid 0x80 mask for the
// add at ratio 128; for the fade, IN_REVERSE with a solid, which multiplies every channel by
// the solid's alpha) and memcpy of the same bytes.
#include "engine/draw/BlendTables.h"
#include "engine/draw/KernelForm.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/effects/addsub/AddSubBltLoop.h"
#include "engine/draw/effects/addsub/FadeLoop.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Random pixels, bit 15 clear in RGB555 (its arithmetic ignores that bit).
struct RandomPlane : Plane {
  // The mask 0x7FFF7FFF clears bit 15 of both 16-bit pixels held in each 32-bit word for RGB555,
  // while every other type keeps all bits (~0u). The second argument depends on the type alone, so
  // a src and a dst of one type are filled from the same value.
  explicit RandomPlane(int t) : Plane(t) { FillRandom(*this, uint32_t(t) * 77, t == eSurface_RGB555 ? 0x7FFF7FFFu : ~0u); }
};

// Only RGB565 maps to r5g6b5; every other type, including the XRGB8888 runs registered below, is
// described to pixman as x8r8g8b8.
pixman_format_code_t PixmanFormat(int type) {
  return type == eSurface_RGB565 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
}

std::string Path(const char* what, int type) {
  return std::string(what) + (type == eSurface_RGB565 ? " RGB565" : " XRGB");
}

// SetKernelForm returns the form it replaces, and that form is put back after timing, so each
// later benchmark runs in the form the processor selected.
template <class Step>
void TimeInForm(benchmark::State& state, int form, Step step) {
  const int before = SetKernelForm(form);
  TimeSteps(state, step);
  SetKernelForm(before);
}

// Read during static initialisation, before any TimeInForm call switches forms. A run is labelled
// whenever its requested form equals this value, so an explicit SSE2 or plain run is labelled too
// if that form is the one in use.
const int kInUse = GetKernelForm();

void BM_Engine_Add(benchmark::State& state, int type) {
  // Built before the timed loop, so building the tables is not part of the measured time.
  BuildBlendTables();
  RandomPlane src(type), dst(type);
  const AddSubBltLoopFn loop = GetAddSubBltLoop<kAddFamily>(type, type);
  TimeSteps(state, [&] { loop(&dst.info, &src.info, 0, 255, 0, 0, nullptr, nullptr, nullptr); });
  SetBytes(state, dst);
  state.SetLabel("ours:" + Path("add", type));
}

void BM_Engine_AddRatio(benchmark::State& state, int type, int form) {
  BuildBlendTables();
  RandomPlane src(type), dst(type);
  const AddSubBltLoopFn loop = GetAddSubBltLoop<kAddRatioFamily>(type, type);
  // Ratio 128 matches the solid 0x80 mask in BM_Pixman_AddMasked, so the two rows weaken the
  // source by the same amount.
  TimeInForm(state, form, [&] { loop(&dst.info, &src.info, 0, 128, 0, 0, nullptr, nullptr, nullptr); });
  SetBytes(state, dst);
  if (form == kInUse) state.SetLabel("ours:" + Path("add at ratio 128", type));
}

void BM_Engine_Fade(benchmark::State& state, int type, int form) {
  BuildBlendTables();
  RandomPlane dst(type);
  // The fade works in place on dst, so each iteration starts from the previous iteration's result
  // rather than from the random pixels.
  TimeInForm(state, form, [&] { FadeLoop(&dst.info, type, 128, nullptr); });
  SetBytes(state, dst);
  if (form == kInUse) state.SetLabel("ours:" + Path("fade", type));
}

void BM_Pixman_Add(benchmark::State& state, int type) {
  RandomPlane src(type), dst(type);
  TimePixman(state, PIXMAN_OP_ADD, PixmanImage(src, PixmanFormat(type)), nullptr, PixmanImage(dst, PixmanFormat(type)));
  SetBytes(state, dst);
  state.SetLabel("peer:" + Path("add", type));
}

// The source weakened by half on its way: ADD through a solid mask of alpha 0x80.
void BM_Pixman_AddMasked(benchmark::State& state, int type) {
  RandomPlane src(type), dst(type);
  // pixman_color_t channels are 16-bit: 0x8080 is 0x80 × 257, which converts back to exactly 0x80
  // in an 8-bit mask.
  const pixman_color_t half = {0, 0, 0, 0x8080};
  TimePixman(state, PIXMAN_OP_ADD, PixmanImage(src, PixmanFormat(type)), pixman_image_create_solid_fill(&half),
             PixmanImage(dst, PixmanFormat(type)));
  SetBytes(state, dst);
  state.SetLabel("peer:" + Path("add at ratio 128", type));
}

void BM_Pixman_Fade(benchmark::State& state, int type) {
  RandomPlane dst(type);
  // 128 × 257 = 32896 = 0x8080, the same alpha as the add's half mask, matching the level 128
  // passed to FadeLoop.
  const pixman_color_t level = {0, 0, 0, 128 * 257};
  TimePixman(state, PIXMAN_OP_IN_REVERSE, pixman_image_create_solid_fill(&level), nullptr,
             PixmanImage(dst, PixmanFormat(type)));
  SetBytes(state, dst);
  state.SetLabel("peer:" + Path("fade", type));
}

void BM_Memcpy(benchmark::State& state, int type) {
  RandomPlane src(type), dst(type);
  // Copies every byte of the plane's pixel vector once per iteration.
  TimeSteps(state, [&] { std::memcpy(dst.data.data(), src.data.data(), dst.data.size()); });
  SetBytes(state, dst);
}

}  // namespace

// Each engine row is registered beside its pixman peer so the two print together. The SSE2 and
// plain forms are registered only for XRGB8888.
BENCHMARK_CAPTURE(BM_Engine_Add, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Pixman_Add, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Add, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Pixman_Add, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, rgb565, eSurface_RGB565, kInUse);
BENCHMARK_CAPTURE(BM_Pixman_AddMasked, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, xrgb32, eSurface_XRGB8888, kInUse);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, xrgb32_SSE2_form, eSurface_XRGB8888, eKernel_SSE2);
BENCHMARK_CAPTURE(BM_Engine_AddRatio, xrgb32_plain_form, eSurface_XRGB8888, eKernel_Plain);
BENCHMARK_CAPTURE(BM_Pixman_AddMasked, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Engine_Fade, rgb565, eSurface_RGB565, kInUse);
BENCHMARK_CAPTURE(BM_Pixman_Fade, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Engine_Fade, xrgb32, eSurface_XRGB8888, kInUse);
BENCHMARK_CAPTURE(BM_Engine_Fade, xrgb32_SSE2_form, eSurface_XRGB8888, eKernel_SSE2);
BENCHMARK_CAPTURE(BM_Engine_Fade, xrgb32_plain_form, eSurface_XRGB8888, eKernel_Plain);
BENCHMARK_CAPTURE(BM_Pixman_Fade, xrgb32, eSurface_XRGB8888);
BENCHMARK_CAPTURE(BM_Memcpy, rgb565, eSurface_RGB565);
BENCHMARK_CAPTURE(BM_Memcpy, xrgb32, eSurface_XRGB8888);

BENCHMARK_MAIN();
