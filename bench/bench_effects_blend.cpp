// The alpha blend of a 640 x 480 alpha sprite (and of a picture of varied alpha) onto the
// 16-bit and the 32-bit screen types, and the 50% blend, against pixman (OVER, and OVER through
// a 0x80 mask) and SDL2 (blended blit) doing the same operation. The libraries work
// on premultiplied (pixman) or rounded (SDL) arithmetic, so they are speed references only.
#include "engine/draw/BlendTables.h"
#include "engine/draw/KernelForm.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"

#include "bench/BenchSupport.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace bench;

// Alpha of a sprite: a transparent surround, a large opaque body and a soft edge between.
int SpriteAlpha(int x, int y) {
  const int dx = x - kW / 2, dy = y - kH / 2;
  const int r2 = dx * dx + dy * dy;
  constexpr int inner = 180 * 180, outer = 220 * 220;
  if (r2 <= inner) return 255;
  if (r2 >= outer) return 0;
  return 255 - (r2 - inner) * 255 / (outer - inner);
}

// A sprite of random colours with that alpha, in an alpha type (10: 4-bit alpha, 12: 8-bit).
void FillSprite(Plane& p) {
  std::mt19937 rng(9);
  for (auto& b : p.data) b = uint8_t(rng());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int a = SpriteAlpha(x, y);
      if (p.type == eSurface_RGB565A4) p.At(x, y)[2] = uint8_t(a >> 4);
      else p.At(x, y)[3] = uint8_t(a);
    }
}

// Every pixel a random alpha, where no group of pixels is wholly clear or wholly opaque.
void FillVariedAlpha(Plane& p) {
  std::mt19937 rng(11);
  for (auto& b : p.data) b = uint8_t(rng());
}

// ---- this engine, in the form in use (the widest the processor runs), and in the SSE2 and
// plain forms for comparison ----

template <class Step>
void TimeInForm(benchmark::State& state, int form, Step step) {
  const int before = SetKernelForm(form);
  TimeSteps(state, step);
  SetKernelForm(before);
}

void BM_Engine_AlphaBlend(benchmark::State& state, int dt, int st, bool varied, const char* label, int form) {
  BuildBlendTables();
  Plane src(st), dst(dt);
  if (varied) FillVariedAlpha(src); else FillSprite(src);
  FillRandom(dst, 5);
  TimeInForm(state, form, [&] { AlphaBlendSurface(&dst.info, dt, &src.info, st, 0, 0, nullptr, nullptr, nullptr); });
  SetPixels(state);
  if (label) state.SetLabel(label);
}

void BM_Engine_AlphaRatioBlend(benchmark::State& state, int dt, int st) {
  BuildBlendTables();
  Plane src(st), dst(dt);
  FillSprite(src);
  FillRandom(dst, 5);
  TimeSteps(state, [&] { RatioBlendSurface(RatioBlendKind::Alpha, &dst.info, dt, &src.info, st, 0, 128, 0, 0, nullptr, nullptr, nullptr); });
  SetPixels(state);
}

void BM_Engine_RatioBlend(benchmark::State& state, int t, const char* label, int form) {
  BuildBlendTables();
  Plane src(t), dst(t);
  FillRandom(src, 5);
  FillRandom(dst, 1);
  TimeInForm(state, form, [&] { RatioBlendSurface(RatioBlendKind::Plain, &dst.info, t, &src.info, t, 0, 128, 0, 0, nullptr, nullptr, nullptr); });
  SetPixels(state);
  if (label) state.SetLabel(label);
}

const int kInUse = GetKernelForm();

BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, RGB565A4_to_RGB565, eSurface_RGB565, eSurface_RGB565A4, false,
                  "ours:alpha sprite onto RGB565", kInUse);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_to_XRGB, eSurface_XRGB8888, eSurface_ARGB8888, false,
                  "ours:alpha sprite ARGB onto XRGB", kInUse);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_to_XRGB_varied, eSurface_XRGB8888, eSurface_ARGB8888, true,
                  "ours:alpha ARGB onto XRGB, varied alpha", kInUse);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_to_XRGB_varied_SSE2_form, eSurface_XRGB8888, eSurface_ARGB8888, true,
                  nullptr, eKernel_SSE2);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_to_XRGB_plain_form, eSurface_XRGB8888, eSurface_ARGB8888, false,
                  nullptr, eKernel_Plain);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_to_XRGB_varied_plain_form, eSurface_XRGB8888, eSurface_ARGB8888, true,
                  nullptr, eKernel_Plain);
BENCHMARK_CAPTURE(BM_Engine_AlphaBlend, ARGB_over_ARGB, eSurface_ARGB8888, eSurface_ARGB8888, false, nullptr,
                  kInUse);
BENCHMARK_CAPTURE(BM_Engine_AlphaRatioBlend, RGB565A4_to_RGB565_at_128, eSurface_RGB565, eSurface_RGB565A4);
BENCHMARK_CAPTURE(BM_Engine_AlphaRatioBlend, ARGB_to_XRGB_at_128, eSurface_XRGB8888, eSurface_ARGB8888);
BENCHMARK_CAPTURE(BM_Engine_RatioBlend, RGB565_at_128, eSurface_RGB565, nullptr, kInUse);
BENCHMARK_CAPTURE(BM_Engine_RatioBlend, XRGB_at_128, eSurface_XRGB8888, "ours:50% blend XRGB", kInUse);
BENCHMARK_CAPTURE(BM_Engine_RatioBlend, XRGB_at_128_SSE2_form, eSurface_XRGB8888, nullptr, eKernel_SSE2);
BENCHMARK_CAPTURE(BM_Engine_RatioBlend, XRGB_at_128_plain_form, eSurface_XRGB8888, nullptr, eKernel_Plain);

// ---- pixman ----

void BM_Pixman_Over(benchmark::State& state, int dt, pixman_format_code_t df, bool varied, const char* label) {
  Plane src(eSurface_ARGB8888), dst(dt);
  if (varied) FillVariedAlpha(src); else FillSprite(src);
  FillRandom(dst, 5);
  TimePixman(state, PIXMAN_OP_OVER, PixmanImage(src, PIXMAN_a8r8g8b8), nullptr, PixmanImage(dst, df));
  SetPixels(state);
  state.SetLabel(label);
}

BENCHMARK_CAPTURE(BM_Pixman_Over, ARGB_to_RGB565, eSurface_RGB565, PIXMAN_r5g6b5, false,
                  "peer:alpha sprite onto RGB565");
BENCHMARK_CAPTURE(BM_Pixman_Over, ARGB_to_XRGB, eSurface_XRGB8888, PIXMAN_x8r8g8b8, false,
                  "peer:alpha sprite ARGB onto XRGB");
BENCHMARK_CAPTURE(BM_Pixman_Over, ARGB_to_XRGB_varied, eSurface_XRGB8888, PIXMAN_x8r8g8b8, true,
                  "peer:alpha ARGB onto XRGB, varied alpha");

// pixman's 50% blend: OVER through a solid mask of alpha 0x80 (pixman rounds, the blend
// truncates; the work per pixel is the same).
void BM_Pixman_Blend50(benchmark::State& state) {
  Plane src(eSurface_XRGB8888), dst(eSurface_XRGB8888);
  FillRandom(src, 5);
  FillRandom(dst, 1);
  const pixman_color_t half = {0, 0, 0, 0x8080};
  TimePixman(state, PIXMAN_OP_OVER, PixmanImage(src, PIXMAN_x8r8g8b8), pixman_image_create_solid_fill(&half),
             PixmanImage(dst, PIXMAN_x8r8g8b8));
  SetPixels(state);
  state.SetLabel("peer:50% blend XRGB");
}
BENCHMARK(BM_Pixman_Blend50);

// ---- SDL2 ----

void BM_SDL_BlendBlit(benchmark::State& state, int dt, Uint32 format) {
  Plane src(eSurface_ARGB8888), dst(dt);
  FillSprite(src);
  FillRandom(dst, 5);
  SDL_Surface* s = SdlSurface(src, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* d = SdlSurface(dst, format);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  TimeSdlBlit(state, s, d);
  SetPixels(state);
}

BENCHMARK_CAPTURE(BM_SDL_BlendBlit, ARGB_to_RGB565, eSurface_RGB565, SDL_PIXELFORMAT_RGB565);
BENCHMARK_CAPTURE(BM_SDL_BlendBlit, ARGB_to_XRGB, eSurface_XRGB8888, SDL_PIXELFORMAT_RGB888);

}  // namespace

BENCHMARK_MAIN();
