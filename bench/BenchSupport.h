#pragma once
// Shared by the blit benchmarks: 640 x 480 planes over plain memory, and the timing loops that
// run this engine, pixman and SDL2 over the same bytes.
#include "engine/draw/SurfaceInfo.h"
#include "engine/draw/SurfaceType.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace bench {

constexpr int kW = 640, kH = 480;

// Rows start 16-byte aligned (pixman and SDL read them in words).
struct Plane {
  int type, bytes, pitch;
  std::vector<uint8_t> data;
  SurfaceInfo info;

  explicit Plane(int t, int w = kW, int h = kH) : type(t), bytes(GetSurfaceBytesPerPixel(t)) {
    pitch = (w * bytes + 15) & ~15;
    data.assign(size_t(pitch) * h + 64, 0);
    info = SurfaceInfo{1, data.data(), pitch, {0, 0, w, h}};
  }
  uint8_t* At(int x, int y) { return data.data() + size_t(y) * pitch + size_t(x) * bytes; }
  int Width() const { return info.rcRect.right; }
  int Height() const { return info.rcRect.bottom; }
};

// Random words, masked (RGB555 keeps bit 15 clear).
inline void FillRandom(Plane& p, uint32_t seed, uint32_t mask = 0xFFFFFFFFu) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i + 4 <= p.data.size(); i += 4) {
    const uint32_t w = rng() & mask;
    std::memcpy(&p.data[i], &w, 4);
  }
}

inline void SetBytes(benchmark::State& state, const Plane& dst) {
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * dst.bytes);
}

inline void SetPixels(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH); }

// Runs the step once per iteration, keeping the compiler from dropping the writes.
template <class Step>
void TimeSteps(benchmark::State& state, Step step) {
  for (auto _ : state) {
    step();
    benchmark::ClobberMemory();
  }
}

inline pixman_image_t* PixmanImage(Plane& p, pixman_format_code_t f) {
  return pixman_image_create_bits(f, p.Width(), p.Height(), reinterpret_cast<uint32_t*>(p.data.data()), p.pitch);
}

// Times one composite over the whole plane; lets go of the images afterwards.
inline void TimePixman(benchmark::State& state, pixman_op_t op, pixman_image_t* s, pixman_image_t* m,
                       pixman_image_t* d) {
  TimeSteps(state, [&] { pixman_image_composite32(op, s, m, d, 0, 0, 0, 0, 0, 0, kW, kH); });
  for (pixman_image_t* image : {s, m, d})
    if (image) pixman_image_unref(image);
}

inline SDL_Surface* SdlSurface(Plane& p, Uint32 format) {
  return SDL_CreateRGBSurfaceWithFormatFrom(p.data.data(), p.Width(), p.Height(), p.bytes * 8, p.pitch, format);
}

// Times one SDL blit of s onto d (scaled to the whole of d when scaled); frees both surfaces.
inline void TimeSdlBlit(benchmark::State& state, SDL_Surface* s, SDL_Surface* d, bool scaled = false) {
  SDL_Rect whole = {0, 0, kW, kH};
  TimeSteps(state, [&] {
    if (scaled) SDL_BlitScaled(s, nullptr, d, &whole);
    else SDL_BlitSurface(s, nullptr, d, nullptr);
  });
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
}

}  // namespace bench
