// Text rendering costs: measuring one character (the text layout does it for every character
// of a page), rendering a message line plainly and antialiased with its shadow (done when a
// text changes), and the frame-rate overlay drawn on a 640 x 480 device context (every frame);
// each beside FreeType alone doing the same glyph work on the same face and sizes.
#include "engine/draw/CDIBPlane.h"
#include "engine/text/CTextFont.h"
#include "engine/text/CTextPlane.h"
#include "platform/sjis.h"

#include "bench/FreeTypePeer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* Line() { return SJ("被告人は、事件の夜どこにいたのですか？"); }
const char* LineUtf8() { return "被告人は、事件の夜どこにいたのですか？"; }

void BM_MeasureCharacter(benchmark::State& state) {
  state.SetLabel("ours:text, measure one character");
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
  state.SetLabel("ours:text, render one character antialiased");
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
  state.SetLabel(aa ? "ours:text, render a line antialiased with its shadow" : "ours:text, render a line");
  for (auto _ : state) {
    CTextPlane plane;
    plane.GetFont()->SetSize(24);
    plane.GetFont()->SetText(Line());
    benchmark::DoNotOptimize(aa ? plane.UpdateAA2() : plane.Update());
  }
}
BENCHMARK(BM_RenderLine)->Arg(0)->Arg(1);

void BM_OverlayOnScreenDC(benchmark::State& state) {
  state.SetLabel("ours:text, frame-rate overlay on the screen");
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

// ---- FreeType alone ----

void BM_FreeType_Measure(benchmark::State& state) {
  state.SetLabel("peer:text, measure one character");
  bench::FreeTypePeer ft;
  if (!ft.Ok()) return state.SkipWithError("no IPA Gothic");
  const std::vector<uint32_t> text = bench::CodePoints("証");
  for (auto _ : state) benchmark::DoNotOptimize(ft.Measure(text, 28));
}
BENCHMARK(BM_FreeType_Measure);

// Rendered into a picture of the text's size, made afresh each time as the engine's plane is.
void BM_FreeType_Draw(benchmark::State& state, const char* path, const char* utf8, int px, bool aa, bool shadow) {
  state.SetLabel(std::string("peer:") + path);
  bench::FreeTypePeer ft;
  if (!ft.Ok()) return state.SkipWithError("no IPA Gothic");
  const std::vector<uint32_t> text = bench::CodePoints(utf8);
  for (auto _ : state) {
    const int w = int(text.size()) * px + 2, h = px + 8;
    std::vector<uint32_t> picture(size_t(w) * h, 0);
    ft.Draw(text, px, aa, shadow, picture.data(), w, h);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK_CAPTURE(BM_FreeType_Draw, character, "text, render one character antialiased", "証", 28, true, false);
BENCHMARK_CAPTURE(BM_FreeType_Draw, line, "text, render a line", LineUtf8(), 24, false, false);
BENCHMARK_CAPTURE(BM_FreeType_Draw, line_aa, "text, render a line antialiased with its shadow", LineUtf8(), 24, true, true);

void BM_FreeType_Overlay(benchmark::State& state) {
  state.SetLabel("peer:text, frame-rate overlay on the screen");
  bench::FreeTypePeer ft;
  if (!ft.Ok()) return state.SkipWithError("no IPA Gothic");
  std::vector<uint32_t> screen(640 * 480, 0);
  const std::vector<uint32_t> text = bench::CodePoints("FPS:60/60");
  for (auto _ : state) {
    ft.Draw(text, 25, true, true, screen.data(), 640, 480);
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_FreeType_Overlay);

}  // namespace

BENCHMARK_MAIN();
