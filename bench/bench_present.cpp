// One frame's present per display depth in a window (back plane to primary, the primary
// uploaded to the window's SDL texture and shown), beside what a bare SDL2 program does for
// the same frame: memcpy of the back plane's bytes and SDL_UpdateTexture of a streaming
// texture in the same format; and beside the same program also drawing the texture into the
// window and presenting it, the whole of the work. Run with SDL_VIDEODRIVER=dummy: the window
// exists, nothing is drawn on a screen.
#include "bench/BenchApp.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "platform/ddraw.h"
#include "platform/testing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

std::string PathName(int bpp, bool drawn) {
  return "present " + std::to_string(bpp) + "-bit screen" + (drawn ? " (peer draws too)" : "");
}

void FillBack(CFastDraw& draw) {
  CFastPlane* back = draw.GetSecondary();
  for (int i = 0; i < 8; ++i) {
    RECT r{i * 80, 0, i * 80 + 80, kH};
    back->SetFillColor(RGB(i * 32, 255 - i * 32, i * 16));
    back->Clear(&r);
  }
}

// The game's present in a window of the given desktop depth.
void BM_Present(benchmark::State& state, bool drawn) {
  const int bpp = (int)state.range(0);
  state.SetLabel("ours:" + PathName(bpp, drawn));
  testing_hooks::UseFakeClock();
  testing_hooks::ResetDisplay();
  testing_hooks::SetDesktopBitsPerPixel(bpp);
  bench::RunInApp([&] {
    CFastDraw draw;
    if (draw.SetDisplay(false) != 0) {
      state.SkipWithError("no screen");
      return;
    }
    FillBack(draw);
    for (auto _ : state) draw.OnDraw(nullptr, false);
  });
  testing_hooks::ResetDisplay();
  testing_hooks::UseRealClock();
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * (bpp / 8));
}
BENCHMARK_CAPTURE(BM_Present, upload, false)->Arg(8)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK_CAPTURE(BM_Present, whole, true)->Arg(16)->Arg(32);

// memcpy of the frame plus the texture update, in a bare SDL2 window (drawn: then the
// texture drawn into the window and the window presented).
void BM_SDL_Present(benchmark::State& state, bool drawn) {
  const int bpp = (int)state.range(0);
  state.SetLabel("peer:" + PathName(bpp, drawn));
  const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kW, kH, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
  SDL_Texture* tex = ren ? SDL_CreateTexture(ren, format, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
  if (!tex) {
    state.SkipWithError("no SDL window");
  } else {
    const size_t pitch = size_t(kW) * (bpp / 8);
    std::vector<uint8_t> back(pitch * kH, 0x5A), frame(back.size());
    for (auto _ : state) {
      std::memcpy(frame.data(), back.data(), frame.size());
      SDL_UpdateTexture(tex, nullptr, frame.data(), (int)pitch);
      if (drawn) {
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
      }
      benchmark::ClobberMemory();
    }
  }
  if (tex) SDL_DestroyTexture(tex);
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * (bpp / 8));
}
BENCHMARK_CAPTURE(BM_SDL_Present, upload, false)->Arg(16)->Arg(32);
BENCHMARK_CAPTURE(BM_SDL_Present, whole, true)->Arg(16)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
