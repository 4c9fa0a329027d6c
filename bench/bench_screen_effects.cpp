// The game's full-screen effects on a 640 x 480 frame: noise (one multiply-add per pixel and
// whole-row copies), the block-edge filter (one table per call, each block once) and the grey
// darken, against the libraries doing work of the same kind on the same frame: pixman adding
// a noise picture (saturating ADD), SDL2 shrinking the frame by the block size and stretching
// it back (nearest pixel), pixman darkening it (OVER of black at half strength); and memcpy
// of the same bytes.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "game/effects/CEffectBlockEdge.h"
#include "game/effects/CEffectDarken.h"
#include "game/effects/CEffectNoise.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills each pixel with a fixed arithmetic pattern masked to 24 bits. The top byte of every 32-bit
// pixel is therefore zero, and every run starts from the same frame.
void FillDIB(CDIBPlane& p) {
  p.CreateSurface(640, 480, false);
  DWORD* bits = p.GetImpl()->GetBits();
  // Writing 640 × 480 DWORDs assumes contiguous 4-byte pixels with no row padding. PixmanOf and
  // BM_SDL_Blocks describe the same layout with a 640 × 4 pitch.
  for (int i = 0; i < 640 * 480; ++i) bits[i] = (DWORD)(i * 2654435761u) & 0xFFFFFFu;
}

// pixman wraps the plane's own bits instead of copying them, so composites draw into the plane.
// The image is unreferenced before the plane goes out of scope.
pixman_image_t* PixmanOf(CDIBPlane& p) {
  return pixman_image_create_bits(PIXMAN_x8r8g8b8, 640, 480, reinterpret_cast<uint32_t*>(p.GetImpl()->GetBits()), 640 * 4);
}

void BM_NoiseSoftwarePlane(benchmark::State& state) {
  state.SetLabel("ours:screen effect noise, 32-bit");
  CDIBPlane target;
  FillDIB(target);
  CEffectNoise noise;
  for (auto _ : state) noise.OnDraw(&target, 0);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_NoiseSoftwarePlane);

void BM_NoiseScreenPlane555(benchmark::State& state) {
  state.SetLabel("ours:screen effect noise, RGB555");
  CFastPlane target;
  // The surface is made in RGB555 and never filled, so the noise works on whatever the new surface
  // holds.
  target.CreateMemorySurface(640, 480, eSurface_RGB555);
  CEffectNoise noise;
  for (auto _ : state) noise.OnDraw(&target, 0);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_NoiseScreenPlane555);

void BM_BlockEdge(benchmark::State& state) {
  const int n = (int)state.range(0);
  state.SetLabel("ours:screen effect block edge " + std::to_string(n));
  CDIBPlane target;
  FillDIB(target);
  // Block sizes 2, 8 and 32 all divide 640 and 480; for example, 32 gives 20 × 15 blocks.
  for (auto _ : state) BlockEdgeFilter(&target, n, nullptr);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_BlockEdge)->Arg(2)->Arg(8)->Arg(32);

void BM_DarkenSoftwarePlane(benchmark::State& state) {
  state.SetLabel("ours:screen effect darken, 32-bit");
  CDIBPlane target;
  FillDIB(target);
  CEffectDarken darken;
  for (auto _ : state) darken.OnDraw(&target, 1);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_DarkenSoftwarePlane);

// ---- the peers ----

void BM_Pixman_AddNoise(benchmark::State& state, bool rgb555) {
  state.SetLabel(std::string("peer:screen effect noise, ") + (rgb555 ? "RGB555" : "32-bit"));
  const pixman_format_code_t f = rgb555 ? PIXMAN_x1r5g5b5 : PIXMAN_x8r8g8b8;
  // The buffers below are sized for 32-bit pixels, so with RGB555's 1280-byte pitch only their
  // first half is used.
  const int pitch = rgb555 ? 640 * 2 : 640 * 4;
  std::vector<uint32_t> frame(640 * 480), noise(640 * 480);
  // Masking each byte to 0..15 keeps the added noise small. frame starts at zero and keeps the
  // saturated sums of earlier iterations.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint32_t(i * 2654435761u) & 0x0F0F0F0Fu;
  pixman_image_t* d = pixman_image_create_bits(f, 640, 480, frame.data(), pitch);
  pixman_image_t* s = pixman_image_create_bits(f, 640, 480, noise.data(), pitch);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, s, nullptr, d, 0, 0, 0, 0, 0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * (rgb555 ? 2 : 4));
}
BENCHMARK_CAPTURE(BM_Pixman_AddNoise, xrgb, false);
BENCHMARK_CAPTURE(BM_Pixman_AddNoise, rgb555, true);

void BM_SDL_Blocks(benchmark::State& state) {
  const int n = (int)state.range(0);
  state.SetLabel("peer:screen effect block edge " + std::to_string(n));
  CDIBPlane target;
  FillDIB(target);
  // SDL uses the plane's bits in place, so the stretch back writes into target. The surface is
  // freed before target is destroyed.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(target.GetImpl()->GetBits(), 640, 480, 32, 640 * 4,
                                                          SDL_PIXELFORMAT_RGB888);
  // The small surface is 640 / n by 480 / n, for example 80 × 60 for n = 8, so each of its pixels
  // stands for one n × n block.
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 640 / n, 480 / n, 32, SDL_PIXELFORMAT_RGB888);
  // With no blend mode, BlitScaled copies pixels instead of blending them.
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceBlendMode(small, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_BlitScaled(frame, nullptr, small, nullptr);
    SDL_BlitScaled(small, nullptr, frame, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(small);
  SDL_FreeSurface(frame);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_SDL_Blocks)->Arg(2)->Arg(8)->Arg(32);

void BM_Pixman_Darken(benchmark::State& state) {
  state.SetLabel("peer:screen effect darken, 32-bit");
  CDIBPlane target;
  FillDIB(target);
  // 0x8000 is half of the 16-bit alpha range, so OVER of black scales each destination channel by
  // about one half (200 becomes about 100). The frame keeps darkening over the iterations.
  const pixman_color_t halfBlack = {0, 0, 0, 0x8000};
  pixman_image_t* s = pixman_image_create_solid_fill(&halfBlack);
  pixman_image_t* d = PixmanOf(target);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_Pixman_Darken);

void BM_MemcpyFrame(benchmark::State& state) {
  // Copies 640 × 480 × 4 = 1228800 bytes per iteration, the same count the 32-bit effects report.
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
