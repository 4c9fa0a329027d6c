// The sprite front end's share of a frame: 32 keyed 64 x 64 sprites drawn through DrawSprite
// (and blended through the drawable part) onto a 640 x 480 RGB555 plane, against SDL2 doing
// the same 32 colour-keyed blits (and alpha-modulated keyed blits), and against the same
// plane operations called directly (the difference is the cost of choosing and placing).
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/CSpriteDrawable.h"
#include "engine/sprite/SpriteDraw.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Each timed iteration draws this many sprites, and items processed is iterations times this
// count.
constexpr int kSprites = 32;

// Every benchmark builds its own Scene, which points g_lpDrawTarget at this Scene's 640 x 480
// target. The Scene also holds a one-frame motion over the whole 64 x 64 sheet.
struct Scene {
  CFastPlane target, sheet;
  CSpriteMotion motion;
  CSpriteAnimation anim;
  // The whole sheet. The direct plane calls and the sprite frame both take it as the source
  // rectangle.
  RECT rc = {0, 0, 64, 64};

  Scene() {
    BuildBlendTables();
    target.CreateMemorySurface(640, 480, eSurface_RGB555);
    sheet.CreateMemorySurface(64, 64, eSurface_RGB555);
    std::mt19937 rng(3);
    const SurfaceInfo* info = sheet.GetSurfaceInfo();
    // Seed 3 makes the sheet identical on every run. Pixels where (x+y)%5 is 0, including (0,0),
    // are 0, so about a fifth of the sheet matches the key; a random value can also come out 0.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        reinterpret_cast<uint16_t*>(info->pSurface + y * info->lPitch)[x] = (x + y) % 5 ? uint16_t(rng() & 0x7FFF) : 0;
    // The SDL benchmark keys on the same first pixel, so both sides skip the same pixels.
    sheet.SetColorKeyPos(0, 0);
    SpriteFrame f = {};
    f.lpPlane = &sheet;
    f.rcSrc = rc;
    motion.AddFrame(f);
    anim.SetChara(&motion);
    g_lpDrawTarget = &target;
  }
  // 576 is 640-64 and 416 is 480-64, so every sprite lies wholly inside the target. For example,
  // i=10 gives (394, 194).
  static int X(int i) { return (i * 97) % 576; }
  static int Y(int i) { return (i * 61) % 416; }
};

void BM_DrawSprite(benchmark::State& state) {
  state.SetLabel("ours:sprites, 32 keyed 64 x 64");
  Scene s;
  for (auto _ : state)
    for (int i = 0; i < kSprites; ++i)
      benchmark::DoNotOptimize(DrawSprite(SpriteDrawParam{&s.anim, Scene::X(i), Scene::Y(i), 0, 255, 0, 0x10000, 0, nullptr}));
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DirectKeyedCopy(benchmark::State& state) {
  Scene s;
  for (auto _ : state)
    for (int i = 0; i < kSprites; ++i)
      benchmark::DoNotOptimize(s.target.InnerBltTransparent(&s.sheet, Scene::X(i), Scene::Y(i), &s.rc));
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DrawableBlend(benchmark::State& state) {
  state.SetLabel("ours:sprites, 32 keyed 64 x 64 blended");
  Scene s;
  CSpriteChara chara;
  CSpriteDrawable drawable;
  drawable.SetSprite(0, &s.motion, CRingPtr<CSpriteChara>(&chara, false));
  for (auto _ : state)
    for (int i = 0; i < kSprites; ++i) drawable.DrawBlend(Scene::X(i), Scene::Y(i), 160);
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DirectBlend(benchmark::State& state) {
  Scene s;
  for (auto _ : state)
    for (int i = 0; i < kSprites; ++i)
      benchmark::DoNotOptimize(s.target.RatioBlendKey(&s.sheet, Scene::X(i), Scene::Y(i), 160, &s.rc));
  state.SetItemsProcessed(state.iterations() * kSprites);
}

// SDL2 drawing the same sprite sheet at the same places onto a surface over the same plane.
void BM_SDL_Sprites(benchmark::State& state, bool blended) {
  state.SetLabel(std::string("peer:sprites, 32 keyed 64 x 64") + (blended ? " blended" : ""));
  Scene s;
  const SurfaceInfo* t = s.target.GetSurfaceInfo();
  const SurfaceInfo* f = s.sheet.GetSurfaceInfo();
  // These surfaces wrap the planes' own pixels with the planes' pitch, so SDL reads the same sheet
  // and writes into the same target. SDL_FreeSurface on them leaves that memory alone.
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(t->pSurface, 640, 480, 16, t->lPitch, SDL_PIXELFORMAT_RGB555);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(f->pSurface, 64, 64, 16, f->lPitch, SDL_PIXELFORMAT_RGB555);
  SDL_SetColorKey(from, SDL_TRUE, reinterpret_cast<const uint16_t*>(f->pSurface)[0]);
  if (blended) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(from, 160);
  } else {
    // With no blending, the keyed blit copies every pixel except those equal to the key.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  }
  for (auto _ : state)
    for (int i = 0; i < kSprites; ++i) {
      // The rectangle is rebuilt for each blit, because SDL_BlitSurface writes the clipped result
      // back into it.
      SDL_Rect at{Scene::X(i), Scene::Y(i), 64, 64};
      benchmark::DoNotOptimize(SDL_BlitSurface(from, nullptr, to, &at));
    }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  state.SetItemsProcessed(state.iterations() * kSprites);
}

}  // namespace

BENCHMARK_CAPTURE(BM_SDL_Sprites, keyed, false);
BENCHMARK_CAPTURE(BM_SDL_Sprites, blended, true);
BENCHMARK(BM_DrawSprite);
BENCHMARK(BM_DirectKeyedCopy);
BENCHMARK(BM_DrawableBlend);
BENCHMARK(BM_DirectBlend);
BENCHMARK_MAIN();
