// Costs of the scenario text engine: reading a page of markup item by item (every page is
// read once more for each rendering and each label search), and laying out a message page
// without rendering (every character measured through a font of its own), the layout beside
// FreeType alone measuring the page's characters. The markup reader has no library peer.
#include "engine/text/CTextDraw.h"
#include "platform/sjis.h"

#include "bench/FreeTypePeer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class BenchTextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return nullptr; }
  void RenderChar(const CTextSource&, int, RECT*) override {}
  int CreatePlane(int, int) override { return 0; }
};

std::string MessagePage() {
  std::string page = std::string("<BGCG 3 5><FONT color=\"#FFE0A0\">") + SJ("成歩堂") + "</FONT><BR>";
  page += SJ("被告人は、事件の夜どこにいたのですか？　") + std::string("<B>") + SJ("正直に") + "</B>" +
          SJ("答えてください。") + "<BR><if result == 1>" + SJ("はい。") + "<else>" + SJ("いいえ。") + "<endif><HR>";
  return page;
}

void BM_ReadMarkupPage(benchmark::State& state) {
  const std::string page = MessagePage();
  BenchTextDraw d;
  int items = 0;
  for (auto _ : state) {
    d.m_Work.SetText(page.c_str());
    int code = 0;
    while (d.GetChar(&code) < 2) ++items;
  }
  benchmark::DoNotOptimize(items);
}
BENCHMARK(BM_ReadMarkupPage);

void BM_LayoutMessagePage(benchmark::State& state) {
  state.SetLabel("ours:text, lay out a message page");
  const std::string page = MessagePage();
  BenchTextDraw d;
  for (auto _ : state) {
    d.m_Source.SetText(page.c_str());
    benchmark::DoNotOptimize(d.LayoutPage(false));
  }
}
BENCHMARK(BM_LayoutMessagePage);

// The page's shown characters measured at the message size (the name at its own).
void BM_FreeType_MeasurePage(benchmark::State& state) {
  state.SetLabel("peer:text, lay out a message page");
  bench::FreeTypePeer ft;
  if (!ft.Ok()) return state.SkipWithError("no IPA Gothic");
  const std::vector<uint32_t> name = bench::CodePoints("成歩堂");
  const std::vector<uint32_t> text = bench::CodePoints("被告人は、事件の夜どこにいたのですか？　正直に答えてください。いいえ。");
  for (auto _ : state) benchmark::DoNotOptimize(ft.Measure(name, 24) + ft.Measure(text, 24));
}
BENCHMARK(BM_FreeType_MeasurePage);

}  // namespace

BENCHMARK_MAIN();
