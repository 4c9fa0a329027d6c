// The main thread's CPU time per frame on the title screen: the game's own main loop (input,
// scene, objects, drawing, present into the window, frame wait) on the demo data, beside a
// bare SDL2 program presenting a 640 x 480 texture at 30 frames a second. The game starts full
// screen (a desktop-sized window showing the 640 x 480 picture scaled), so the bare program
// shows its texture the same way. Both run in a window of SDL's dummy driver; the time is the thread's CPU time between two frames (the
// frame wait sleeps, so it costs nothing), the median over the measured frames, reported as
// the benchmark's (manual) time.
#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/CAppManager.h"
#include "game/app/CAppMain.h"
#include "game/app/CMyApplication.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CScene.h"
#include "game/scenes/CSceneControl.h"
#include "platform/testing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWarmUp = 30;   // frames before measuring: loading, the title's fade-in
constexpr int kMeasured = 90;  // three seconds at 30 frames a second

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Calls back at every present: a layer of the screen.
class FrameHook : public CPlaneLayer {
 public:
  explicit FrameHook(std::function<void()> f) : m_f(std::move(f)) {}
  void OnDraw(CAbstractPlane*) override { m_f(); }

 private:
  std::function<void()> m_f;
};

struct FrameRun {
  std::vector<double> frames;  // CPU seconds per frame
  double last = -1;
  int seen = 0;
  std::unique_ptr<FrameHook> hook;
};

// Starts at the title instead of the logo and hooks the screen once it exists.
class TitleFactory : public CMySceneFactory {
 public:
  TitleFactory(CAppMain* app, FrameRun& run) : CMySceneFactory(app), m_run(run) {}
  CScene* CreateScene(int n) override {
    CAppMain* app = m_lpAppMain;
    if (!m_run.hook) {
      m_run.hook = std::make_unique<FrameHook>([this, app] {
        const double now = ThreadCpuSeconds();
        if (m_run.seen >= kWarmUp && m_run.last >= 0) m_run.frames.push_back(now - m_run.last);
        m_run.last = now;
        if (++m_run.seen >= kWarmUp + kMeasured + 1) app->GetSceneControl()->ExitScene();
      });
    }
    return CMySceneFactory::CreateScene(n == eScene_Logo ? eScene_Title : n);
  }

 private:
  FrameRun& m_run;
};

class TitleMain : public CAppMain {
 public:
  explicit TitleMain(FrameRun& run) : m_run(run) {}

 protected:
  CMySceneFactory* NewSceneFactory() override { return new TitleFactory(this, m_run); }

 private:
  FrameRun& m_run;
};

class TitleApp : public CMyApplication {
 public:
  int Main() override {
    TitleMain main(frames);
    main.m_lpApp = CAppManager::GetApp();
    main.Execute();
    frames.hook.reset();
    return 0;
  }
  FrameRun frames;
};

// The game reads "data/..." from where it runs: the build folder, beside bench/.
void GoToData() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (const std::filesystem::path& dir : {exe.parent_path(), exe.parent_path().parent_path()})
    if (std::filesystem::is_directory(dir / "data", ec)) {
      if (chdir(dir.c_str()) != 0) return;
      return;
    }
}

void BM_TitleFrame(benchmark::State& state) {
  state.SetLabel("ours:main thread per frame, title screen");
  GoToData();
  if (!std::filesystem::is_directory("data")) {
    state.SkipWithError("no demo data (build the demo_data target)");
    return;
  }
  for (auto _ : state) {
    TitleApp app;
    app.Run();
    if (app.frames.frames.size() < kMeasured / 2) {
      state.SkipWithError("the title screen did not run");
      return;
    }
    state.SetIterationTime(Median(app.frames.frames));
  }
}
BENCHMARK(BM_TitleFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A bare SDL2 program: a 640 x 480 streaming texture updated, drawn scaled on a desktop-sized
// full-screen window and presented 30 times a second, events polled between frames.
void BM_SDL_TitleFrame(benchmark::State& state) {
  state.SetLabel("peer:main thread per frame, title screen");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
  if (ren) SDL_RenderSetLogicalSize(ren, 640, 480);
  SDL_Texture* tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
  if (!tex) {
    state.SkipWithError("no SDL window");
    return;
  }
  std::vector<uint32_t> picture(640 * 480, 0x203040);
  for (auto _ : state) {
    std::vector<double> frames;
    double last = -1;
    Uint32 next = SDL_GetTicks();
    for (int i = 0; i < kWarmUp + kMeasured + 1; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      picture[size_t(i) % picture.size()] ^= 0x010101;
      SDL_UpdateTexture(tex, nullptr, picture.data(), 640 * 4);
      SDL_RenderClear(ren);
      SDL_RenderCopy(ren, tex, nullptr, nullptr);
      SDL_RenderPresent(ren);
      const double now = ThreadCpuSeconds();
      if (i >= kWarmUp && last >= 0) frames.push_back(now - last);
      last = now;
      next += 33;
      const Uint32 t = SDL_GetTicks();
      if (int(next - t) > 0) SDL_Delay(next - t);
    }
    state.SetIterationTime(Median(frames));
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
}
BENCHMARK(BM_SDL_TitleFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
