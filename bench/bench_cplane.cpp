// The hardware-blit plane on a 640 x 480 surface of 16 and 32 bits: the plain and keyed copies
// (through the DirectDraw layer), the 1:1 blend, the stretched copy, keyed copy and blend and
// the negation, each beside SDL2 or pixman doing the same operation on the same bytes.
#include "engine/draw/CPlane.h"
#include "engine/draw/CPlaneScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/foundation/CAppManager.h"
#include "platform/ddraw.h"
#include "platform/testing.h"

#include "bench/BenchSupport.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

// A plane screen of the depth for the benchmark's thread, and two planes on it.
struct Setup {
  // The desktop depth is set and UpdateScreenBpp called before the application is added and the
  // screen made, and the planes come last. The destructor undoes these steps in reverse.
  explicit Setup(int bpp, int srcW = kW, int srcH = kH) {
    testing_hooks::ResetDisplay();
    testing_hooks::SetDesktopBitsPerPixel(bpp);
    UpdateScreenBpp();
    CAppManager::Add(App());
    screen = std::make_unique<CPlaneScreen>();
    dst = std::make_unique<CPlane>();
    src = std::make_unique<CPlane>();
    dst->CreateSurface(kW, kH, false);
    // The destination is always 640 x 480; the stretch benchmarks pass a 320 x 240 source.
    src->CreateSurface(srcW, srcH, false);
    bytes = bpp / 8;
    DDSURFACEDESC d{};
    // The source is filled only when the lock succeeds, but the colour key position is set either
    // way.
    if (src->GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) == DD_OK) {
      std::mt19937 rng(3);
      BYTE* p = static_cast<BYTE*>(d.lpSurface);
      // Every byte of every row, padding included, is randomised from seed 3 before the key blocks
      // go in.
      for (size_t i = 0; i < size_t(d.lPitch) * d.dwHeight; ++i) p[i] = BYTE(rng());
      // A quarter of the pixels in 16 x 16 blocks hold the key (top-left block included).
      const uint32_t key = Key(bpp);
      for (DWORD y = 0; y < d.dwHeight; ++y)
        for (DWORD x = 0; x < d.dwWidth; ++x)
          if (((x / 16) + (y / 16)) % 4 == 0) std::memcpy(p + y * d.lPitch + x * bytes, &key, bytes);
      src->GetSurface()->Unlock(nullptr);
    }
    // Pixel (0, 0) lies in a key block, so it holds Key(bpp), the value the SDL peers set as their
    // colour key.
    src->SetColorKeyPos(0, 0);
  }
  // The planes go before the screen they were made on; then the application is removed and the
  // display reset.
  ~Setup() {
    src.reset();
    dst.reset();
    screen.reset();
    CAppManager::Remove(App());
    testing_hooks::ResetDisplay();
  }
  static uint32_t Key(int bpp) { return bpp == 16 ? 0xF81Fu : 0x00FF00FFu; }
  static Uint32 SdlFormat(int bpp) { return bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888; }
  static pixman_format_code_t PixmanFormat(int bpp) { return bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8; }
  // The plane's pixels as an SDL surface or a pixman image over the same memory.
  static BYTE* Bits(CPlane& p, LONG* pitch, int* w, int* h) {
    DDSURFACEDESC d{};
    // Locked only to read the pointer, pitch and size, and unlocked at once.
    p.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    p.GetSurface()->Unlock(nullptr);
    *pitch = d.lPitch;
    *w = int(d.dwWidth);
    *h = int(d.dwHeight);
    return static_cast<BYTE*>(d.lpSurface);
  }
  SDL_Surface* Sdl(CPlane& p) const {
    LONG pitch;
    int w, h;
    BYTE* bits = Bits(p, &pitch, &w, &h);
    // bytes * 8 gives back the bpp, which picks the format.
    return SDL_CreateRGBSurfaceWithFormatFrom(bits, w, h, bytes * 8, pitch, SdlFormat(bytes * 8));
  }
  pixman_image_t* Pixman(CPlane& p) const {
    LONG pitch;
    int w, h;
    BYTE* bits = Bits(p, &pitch, &w, &h);
    return pixman_image_create_bits(PixmanFormat(bytes * 8), w, h, reinterpret_cast<uint32_t*>(bits), pitch);
  }
  static CApplication* App() { return reinterpret_cast<CApplication*>(0x50); }
  void Bytes(benchmark::State& state) const {
    // Counts the 640 x 480 destination at the plane's depth.
    state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * bytes);
  }
  std::unique_ptr<CPlaneScreen> screen;
  std::unique_ptr<CPlane> dst, src;
  int bytes = 0;
};

// ---- the plane ----

void BM_Copy(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane copy " + std::to_string(bpp));
  Setup s(bpp);
  // Setup builds the screen and planes outside the timed loop, so only the blit is timed.
  TimeSteps(state, [&] { s.dst->BltOpaque(s.src.get(), 0, 0); });
  s.Bytes(state);
}

void BM_Keyed(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane keyed copy " + std::to_string(bpp));
  Setup s(bpp);
  TimeSteps(state, [&] { s.dst->BltTransparent(s.src.get(), 0, 0); });
  s.Bytes(state);
}

void BM_Blend(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane blend " + std::to_string(bpp));
  Setup s(bpp);
  // The pixman peer gives this weight as 100 * 257, that is, 100 of 255.
  TimeSteps(state, [&] { s.dst->BlendBltOpaque(s.src.get(), 0, 0, 100); });
  s.Bytes(state);
}

void BM_StretchCopy(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane stretch copy " + std::to_string(bpp));
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  // size doubles the 320 x 240 source onto the 640 x 480 destination.
  TimeSteps(state, [&] { s.dst->BltOpaque(s.src.get(), 0, 0, nullptr, size); });
  s.Bytes(state);
}

void BM_StretchKeyed(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane stretch keyed " + std::to_string(bpp));
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { s.dst->BltTransparent(s.src.get(), 0, 0, nullptr, size); });
  s.Bytes(state);
}

void BM_StretchBlend(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane stretch blend " + std::to_string(bpp));
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { s.dst->BlendBltOpaque(s.src.get(), 0, 0, 100, nullptr, size); });
  s.Bytes(state);
}

void BM_Negate(benchmark::State& state, int bpp) {
  state.SetLabel("ours:hardware-blit plane negate " + std::to_string(bpp));
  Setup s(bpp);
  // Works on the destination alone; no source plane takes part.
  TimeSteps(state, [&] { s.dst->FlushBlt(); });
  s.Bytes(state);
}

// ---- the peers, on the same planes' memory ----

void BM_SDL_Copy(benchmark::State& state, int bpp, bool keyed) {
  state.SetLabel(std::string("peer:hardware-blit plane ") + (keyed ? "keyed copy " : "copy ") + std::to_string(bpp));
  Setup s(bpp);
  // Both surfaces wrap the planes' own memory, so SDL and the plane read and write the same bytes.
  SDL_Surface* from = s.Sdl(*s.src);
  SDL_Surface* to = s.Sdl(*s.dst);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  // Setup::Key is the value written into the source's key blocks.
  if (keyed) SDL_SetColorKey(from, SDL_TRUE, Setup::Key(bpp));
  TimeSdlBlit(state, from, to);
  s.Bytes(state);
}

void BM_SDL_Stretch(benchmark::State& state, int bpp, bool keyed) {
  state.SetLabel(std::string("peer:hardware-blit plane stretch ") + (keyed ? "keyed " : "copy ") + std::to_string(bpp));
  Setup s(bpp, kW / 2, kH / 2);
  SDL_Surface* from = s.Sdl(*s.src);
  SDL_Surface* to = s.Sdl(*s.dst);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  if (keyed) SDL_SetColorKey(from, SDL_TRUE, Setup::Key(bpp));
  TimeSdlBlit(state, from, to, true);
  s.Bytes(state);
}

// The blend as pixman OVER through a constant mask of the same weight.
void BM_Pixman_Blend(benchmark::State& state, int bpp, bool stretched) {
  state.SetLabel(std::string("peer:hardware-blit plane ") + (stretched ? "stretch blend " : "blend ") +
                 std::to_string(bpp));
  Setup s(bpp, stretched ? kW / 2 : kW, stretched ? kH / 2 : kH);
  // 100 * 257 = 25700, the 16-bit form of the plane blend's weight 100 out of 255.
  const pixman_color_t weight = {0, 0, 0, uint16_t(100 * 257)};
  pixman_image_t* from = s.Pixman(*s.src);
  if (stretched) {
    pixman_transform_t half;
    // pixman's transform maps destination to source. A 0.5 scale therefore makes destination pixel
    // (x, y) read source pixel (x / 2, y / 2), so the 640 x 480 composite covers the 320 x 240
    // source twice over on each axis.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(from, &half);
    pixman_image_set_filter(from, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  TimePixman(state, PIXMAN_OP_OVER, from, pixman_image_create_solid_fill(&weight), s.Pixman(*s.dst));
  s.Bytes(state);
}

// Negation as pixman's DIFFERENCE with white (|1 - d| = 1 - d on every channel).
void BM_Pixman_Negate(benchmark::State& state, int bpp) {
  state.SetLabel("peer:hardware-blit plane negate " + std::to_string(bpp));
  Setup s(bpp);
  const pixman_color_t white = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // A solid fill has no size of its own, so the white source covers the whole 640 x 480
  // destination.
  TimePixman(state, PIXMAN_OP_DIFFERENCE, pixman_image_create_solid_fill(&white), nullptr, s.Pixman(*s.dst));
  s.Bytes(state);
}

}  // namespace

// At 16 bits there is no stretch-keyed or negate run, in the engine or in the peers.
BENCHMARK_CAPTURE(BM_Copy, 16, 16);
BENCHMARK_CAPTURE(BM_Copy, 32, 32);
BENCHMARK_CAPTURE(BM_Keyed, 16, 16);
BENCHMARK_CAPTURE(BM_Keyed, 32, 32);
BENCHMARK_CAPTURE(BM_Blend, 16, 16);
BENCHMARK_CAPTURE(BM_Blend, 32, 32);
BENCHMARK_CAPTURE(BM_StretchCopy, 16, 16);
BENCHMARK_CAPTURE(BM_StretchCopy, 32, 32);
BENCHMARK_CAPTURE(BM_StretchKeyed, 32, 32);
BENCHMARK_CAPTURE(BM_StretchBlend, 16, 16);
BENCHMARK_CAPTURE(BM_StretchBlend, 32, 32);
BENCHMARK_CAPTURE(BM_Negate, 32, 32);
BENCHMARK_CAPTURE(BM_SDL_Copy, 16, 16, false);
BENCHMARK_CAPTURE(BM_SDL_Copy, 32, 32, false);
BENCHMARK_CAPTURE(BM_SDL_Copy, keyed_16, 16, true);
BENCHMARK_CAPTURE(BM_SDL_Copy, keyed_32, 32, true);
BENCHMARK_CAPTURE(BM_Pixman_Blend, 16, 16, false);
BENCHMARK_CAPTURE(BM_Pixman_Blend, 32, 32, false);
BENCHMARK_CAPTURE(BM_SDL_Stretch, 16, 16, false);
BENCHMARK_CAPTURE(BM_SDL_Stretch, 32, 32, false);
BENCHMARK_CAPTURE(BM_SDL_Stretch, keyed_32, 32, true);
BENCHMARK_CAPTURE(BM_Pixman_Blend, stretch_16, 16, true);
BENCHMARK_CAPTURE(BM_Pixman_Blend, stretch_32, 32, true);
BENCHMARK_CAPTURE(BM_Pixman_Negate, 32, 32);

BENCHMARK_MAIN();
