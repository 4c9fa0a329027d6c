// One frame's present per display depth (back plane to primary, then the primary turned into
// the picture the presenter shows), beside SDL converting the same primary into XRGB8888
// and memcpy of the same bytes. No window: the SDL upload itself is not timed.
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "platform/ddraw.h"
#include "platform/testing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

void SetDepth(CFastDraw& draw, int bpp) {
  testing_hooks::ResetDisplay();
  draw.SetDisplay(true, kW, kH, bpp);
  CFastPlane* back = draw.GetSecondary();
  for (int i = 0; i < 8; ++i) {
    RECT r{i * 80, 0, i * 80 + 80, kH};
    back->SetFillColor(RGB(i * 32, 255 - i * 32, i * 16));
    back->Clear(&r);
  }
}

void BM_Present(benchmark::State& state) {
  testing_hooks::UseFakeClock();
  CFastDraw draw;
  const int bpp = (int)state.range(0);
  SetDepth(draw, bpp);
  for (auto _ : state) draw.OnDraw(nullptr, false);
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * (bpp / 8));
}
BENCHMARK(BM_Present)->Arg(8)->Arg(16)->Arg(24)->Arg(32);

// What SDL does to widen the same primary to the presenter's XRGB8888.
void BM_SDL_ConvertPrimary(benchmark::State& state) {
  testing_hooks::UseFakeClock();
  CFastDraw draw;
  const int bpp = (int)state.range(0);
  SetDepth(draw, bpp);
  draw.OnDraw(nullptr, false);
  IDirectDrawSurface* primary = draw.GetPrimary()->GetSurface();
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  primary->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
  const Uint32 format = SDL_MasksToPixelFormatEnum(bpp, d.ddpfPixelFormat.dwRBitMask,
                                                   d.ddpfPixelFormat.dwGBitMask, d.ddpfPixelFormat.dwBBitMask, 0);
  std::vector<uint32_t> out((size_t)kW * kH);
  for (auto _ : state)
    SDL_ConvertPixels(kW, kH, format, d.lpSurface, d.lPitch, SDL_PIXELFORMAT_RGB888, out.data(), kW * 4);
  primary->Unlock(nullptr);
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * (bpp / 8));
}
BENCHMARK(BM_SDL_ConvertPrimary)->Arg(16)->Arg(24)->Arg(32);

void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t(kW) * kH * size_t(state.range(0)) / 8;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(16)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
