// The software blits of the hardware-blit plane on a 640 x 480 surface of 16 and 32 bits:
// the 1:1 blend, the stretched copy and blend, the keyed stretch and the negation, against
// memcpy of the same bytes.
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
#include <vector>

namespace {

using namespace bench;

// A plane screen of the depth for the benchmark's thread, and two planes on it.
struct Setup {
  explicit Setup(int bpp, int srcW = kW, int srcH = kH) {
    testing_hooks::ResetDisplay();
    testing_hooks::SetDesktopBitsPerPixel(bpp);
    UpdateScreenBpp();
    CAppManager::Add(App());
    screen = std::make_unique<CPlaneScreen>();
    dst = std::make_unique<CPlane>();
    src = std::make_unique<CPlane>();
    dst->CreateSurface(kW, kH, false);
    src->CreateSurface(srcW, srcH, false);
    DDSURFACEDESC d{};
    if (src->GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) == DD_OK) {
      std::mt19937 rng(3);
      BYTE* p = static_cast<BYTE*>(d.lpSurface);
      for (size_t i = 0; i < size_t(d.lPitch) * d.dwHeight; ++i) p[i] = BYTE(rng());
      src->GetSurface()->Unlock(nullptr);
    }
    src->SetColorKeyPos(0, 0);
    bytes = bpp / 8;
  }
  ~Setup() {
    src.reset();
    dst.reset();
    screen.reset();
    CAppManager::Remove(App());
    testing_hooks::ResetDisplay();
  }
  static CApplication* App() { return reinterpret_cast<CApplication*>(0x50); }
  void Bytes(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * bytes);
  }
  std::unique_ptr<CPlaneScreen> screen;
  std::unique_ptr<CPlane> dst, src;
  int bytes = 0;
};

void BM_Blend(benchmark::State& state, int bpp) {
  Setup s(bpp);
  TimeSteps(state, [&] { s.dst->BlendBltOpaque(s.src.get(), 0, 0, 100); });
  s.Bytes(state);
}

void BM_StretchCopy(benchmark::State& state, int bpp) {
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { s.dst->BltOpaque(s.src.get(), 0, 0, nullptr, size); });
  s.Bytes(state);
}

void BM_StretchKeyed(benchmark::State& state, int bpp) {
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { s.dst->BltTransparent(s.src.get(), 0, 0, nullptr, size); });
  s.Bytes(state);
}

void BM_StretchBlend(benchmark::State& state, int bpp) {
  Setup s(bpp, kW / 2, kH / 2);
  const int size[2] = {kW, kH};
  TimeSteps(state, [&] { s.dst->BlendBltOpaque(s.src.get(), 0, 0, 100, nullptr, size); });
  s.Bytes(state);
}

void BM_Negate(benchmark::State& state, int bpp) {
  Setup s(bpp);
  TimeSteps(state, [&] { s.dst->FlushBlt(); });
  s.Bytes(state);
}

void BM_Memcpy(benchmark::State& state, int bpp) {
  std::vector<BYTE> a(size_t(kW) * kH * bpp / 8), b(a.size());
  TimeSteps(state, [&] { std::memcpy(b.data(), a.data(), a.size()); });
  state.SetBytesProcessed(state.iterations() * int64_t(a.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Blend, 16, 16);
BENCHMARK_CAPTURE(BM_Blend, 32, 32);
BENCHMARK_CAPTURE(BM_StretchCopy, 16, 16);
BENCHMARK_CAPTURE(BM_StretchCopy, 32, 32);
BENCHMARK_CAPTURE(BM_StretchKeyed, 32, 32);
BENCHMARK_CAPTURE(BM_StretchBlend, 16, 16);
BENCHMARK_CAPTURE(BM_StretchBlend, 32, 32);
BENCHMARK_CAPTURE(BM_Negate, 32, 32);
BENCHMARK_CAPTURE(BM_Memcpy, 16, 16);
BENCHMARK_CAPTURE(BM_Memcpy, 32, 32);

BENCHMARK_MAIN();
