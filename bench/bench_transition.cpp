// One frame of the transitions the game plays, at phase 128 on 640 x 480 planes: the engine's
// per-piece cost against SDL2 making the same number of small blits (its per-call cost), and
// against one whole-picture copy.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kW = 640, kH = 480;

struct Planes {
  CFastPlane src, dst;
  Planes() {
    BuildBlendTables();
    src.CreateMemorySurface(kW, kH, eSurface_RGB555);
    dst.CreateMemorySurface(kW, kH, eSurface_RGB555);
    SurfaceInfo* si = src.GetSurfaceInfo();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const WORD v = (WORD)((x * 7 + y * 13) & 0x7FFF);
        std::memcpy(si->pSurface + (ptrdiff_t)y * si->lPitch + x * 2, &v, 2);
      }
  }
};

void BM_Transition(benchmark::State& state, int number, int kind, int phase) {
  Planes p;
  TransitionRandom::srand(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransitionBlt(number, &p.dst, &p.src, 0, 0, phase, kind, 255, nullptr));
    benchmark::ClobberMemory();
  }
}

// SDL drawing the same count of w x h pieces as a dissolve of that block size draws.
void BM_SDL_Pieces(benchmark::State& state, int w, int h, int share) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB555);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB555);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  int n = 0;
  for (auto _ : state) {
    for (int y = 0; y < kH; y += h)
      for (int x = 0; x < kW; x += w) {
        if (++n % share) continue;
        SDL_Rect sr = {x, y, w, h}, dr = {x, y, w, h};
        SDL_BlitSurface(s, &sr, d, &dr);
      }
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
}

}  // namespace

// The scene change's dissolve, the dither, a wave, the crossfade and the telop's flying blocks.
BENCHMARK_CAPTURE(BM_Transition, Dissolve21, 21, eTransBlt_Opaque, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_Pieces, Dissolve21Pieces, 2, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Dither46, 46, eTransBlt_Opaque, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_Pieces, Dither46Pieces, 1, 1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Dither48, 48, eTransBlt_Opaque, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Wave25, 25, eTransBlt_Opaque, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Crossfade54, 54, eTransBlt_Opaque, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, FlyingBlocks56, 56, eTransBlt_Transparent, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_Pieces, FlyingBlocks56Pieces, 4, 2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Whole, 21, eTransBlt_Opaque, 256)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
