// One frame of the transitions the game plays, at phase 128, against SDL2 making the same
// blits: the tiles a frame draws are recorded once, and SDL copies exactly those rectangles
// with SDL_BlitSurface between surfaces of the same format. The dissolve and the dither run at
// three picture sizes, so that their growth with the picture shows.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Planes {
  CFastPlane src, dst;
  int w, h;
  Planes(int width, int height) : w(width), h(height) {
    BuildBlendTables();
    src.CreateMemorySurface(w, h, eSurface_RGB555);
    dst.CreateMemorySurface(w, h, eSurface_RGB555);
    SurfaceInfo* si = src.GetSurfaceInfo();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const WORD v = (WORD)((x * 7 + y * 13) & 0x7FFF);
        std::memcpy(si->pSurface + (ptrdiff_t)y * si->lPitch + x * 2, &v, 2);
      }
  }
};

// Takes down every tile a transition asks for instead of drawing it.
class TileRecorder : public CFastPlane {
 public:
  std::vector<SDL_Rect> src, dst;
  int BltOpaque(CAbstractPlane*, int x, int y, const RECT* r, const int*, const RECT*) override { return Take(x, y, r); }
  int BltTransparent(CAbstractPlane*, int x, int y, const RECT* r, const int*, const RECT*) override {
    return Take(x, y, r);
  }

 private:
  int Take(int x, int y, const RECT* r) {
    const SDL_Rect s = r ? SDL_Rect{r->left, r->top, r->right - r->left, r->bottom - r->top} : SDL_Rect{0, 0, 0, 0};
    src.push_back(s);
    dst.push_back({x, y, s.w, s.h});
    return 0;
  }
};

std::string PathName(int number, const char* name, int w, int h) {
  return "transition " + std::to_string(number) + " (" + name + ") " + std::to_string(w) + "x" + std::to_string(h);
}

void BM_Transition(benchmark::State& state, int number, int kind, int phase, const char* name) {
  const int w = int(state.range(0)), h = w * 3 / 4;
  Planes p(w, h);
  TransitionRandom::srand(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransitionBlt(number, &p.dst, &p.src, 0, 0, phase, kind, 255, nullptr));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
  if (name) state.SetLabel("ours:" + PathName(number, name, w, h));
}

// SDL copying the very tiles one frame of the transition draws, each with its own blit.
void BM_SDL_SameTiles(benchmark::State& state, int number, int kind, int phase, const char* name) {
  const int w = int(state.range(0)), h = w * 3 / 4;
  Planes p(w, h);
  TileRecorder rec;
  rec.CreateMemorySurface(w, h, eSurface_RGB555);
  TransitionRandom::srand(1);
  TransitionBlt(number, &rec, &p.src, 0, 0, phase, kind, 255, nullptr);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB555);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB555);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  if (kind == eTransBlt_Transparent) SDL_SetColorKey(s, SDL_TRUE, 0);
  for (auto _ : state) {
    for (size_t i = 0; i < rec.src.size(); ++i) {
      SDL_Rect sr = rec.src[i], dr = rec.dst[i];
      SDL_BlitSurface(s, &sr, d, &dr);
    }
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
  state.counters["tiles"] = double(rec.src.size());
  if (name) state.SetLabel("peer:" + PathName(number, name, w, h));
}

}  // namespace

// The scene change's dissolve and the finest dither, at 320, 640 and 1280 pixels across.
BENCHMARK_CAPTURE(BM_Transition, Dissolve21, 21, eTransBlt_Opaque, 128, "dissolve")
    ->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, Dissolve21, 21, eTransBlt_Opaque, 128, "dissolve")
    ->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Dither46, 46, eTransBlt_Opaque, 128, "dither")
    ->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, Dither46, 46, eTransBlt_Opaque, 128, "dither")
    ->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);
// The dither at its last level, where every pixel is its own tile.
BENCHMARK_CAPTURE(BM_Transition, Dither46Full, 46, eTransBlt_Opaque, 255, "dither, last level")
    ->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, Dither46Full, 46, eTransBlt_Opaque, 255, "dither, last level")
    ->Arg(640)->Unit(benchmark::kMillisecond);
// The game's dither of 2 x 2 blocks, a wave, the crossfade and the telop's flying blocks.
BENCHMARK_CAPTURE(BM_Transition, Dither48, 48, eTransBlt_Opaque, 128, "dither of 2")->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, Dither48, 48, eTransBlt_Opaque, 128, "dither of 2")
    ->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Wave25, 25, eTransBlt_Opaque, 128, "wave")->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, Wave25, 25, eTransBlt_Opaque, 128, "wave")->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Crossfade54, 54, eTransBlt_Opaque, 128, nullptr)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, FlyingBlocks56, 56, eTransBlt_Transparent, 128, "flying blocks")
    ->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SameTiles, FlyingBlocks56, 56, eTransBlt_Transparent, 128, "flying blocks")
    ->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transition, Whole, 21, eTransBlt_Opaque, 256, nullptr)->Arg(640)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
