// Text rendering costs: measuring one character (the text layout does it for every character
// of a page), rendering a message line plainly and antialiased with its shadow (done when a
// text changes), and the frame-rate overlay drawn on a 640 x 480 device context (every frame).
#include "engine/draw/CDIBPlane.h"
#include "engine/text/CTextFont.h"
#include "engine/text/CTextPlane.h"
#include "platform/sjis.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* Line() { return SJ("被告人は、事件の夜どこにいたのですか？"); }

void BM_MeasureCharacter(benchmark::State& state) {
  CTextFont font;
  font.SetSize(28);
  font.SetText(SJ("証"));
  int w = 0, h = 0;
  for (auto _ : state) {
    font.GetSize(&w, &h);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_MeasureCharacter);

// One character rendered through a temporary plane, as the layout renders each one.
void BM_RenderCharacterAA(benchmark::State& state) {
  for (auto _ : state) {
    CTextPlane plane;
    plane.GetFont()->SetSize(28);
    plane.GetFont()->SetText(SJ("証"));
    benchmark::DoNotOptimize(plane.UpdateAA2());
  }
}
BENCHMARK(BM_RenderCharacterAA);

void BM_RenderLine(benchmark::State& state) {
  const bool aa = state.range(0) != 0;
  for (auto _ : state) {
    CTextPlane plane;
    plane.GetFont()->SetSize(24);
    plane.GetFont()->SetText(Line());
    benchmark::DoNotOptimize(aa ? plane.UpdateAA2() : plane.Update());
  }
}
BENCHMARK(BM_RenderLine)->Arg(0)->Arg(1);

void BM_OverlayOnScreenDC(benchmark::State& state) {
  CDIBPlane screen;
  screen.GetImpl()->SetUseDIBSection(true);
  screen.CreateSurface(640, 480);
  CTextFont font;
  font.SetSize(25);
  font.SetColor(0x80C080);
  font.SetShadowColor(0x408040);
  for (auto _ : state) {
    CTextFont::SetTextF(&font, "%s", "FPS:60/60");
    benchmark::DoNotOptimize(font.OnDraw(screen.GetImpl()->GetDC(), 0, 0));
  }
}
BENCHMARK(BM_OverlayOnScreenDC);

}  // namespace

BENCHMARK_MAIN();
