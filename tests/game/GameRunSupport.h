// Runs the real game (central game object, main loop, scene controller and factory) inside a
// test: every scene the factory makes is recorded, scenes can be swapped for others, and a
// callback runs once per main-loop turn.
#pragma once

#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/CAppManager.h"
#include "game/app/CAppMain.h"
#include "game/app/CMyApplication.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CScreenTransition.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace game_run {

// Runs a callback at every present, i.e. once per main-loop turn.
class TurnHook : public CPlaneLayer {
 public:
  explicit TurnHook(std::function<void()> f) : m_f(std::move(f)) {}
  void OnDraw(CAbstractPlane*) override { m_f(); }

 private:
  std::function<void()> m_f;
};

// What the factory saw when a scene was asked for.
struct Made {
  int scene;
  int turn;        // main-loop turns presented before
  int transition;  // the transition started for the change, -1 without one
  int scenarioNo;
};

class RecordingGame;

class RecordingFactory : public CMySceneFactory {
 public:
  RecordingFactory(CAppMain* app, RecordingGame& game) : CMySceneFactory(app), m_game(game) {}
  CScene* CreateScene(int n) override;

 private:
  RecordingGame& m_game;
};

class RecordingAppMain : public CAppMain {
 public:
  explicit RecordingAppMain(RecordingGame& game) : m_game(game) {}

 protected:
  CMySceneFactory* NewSceneFactory() override { return new RecordingFactory(this, m_game); }

 private:
  RecordingGame& m_game;
};

class RecordingGame : public CMyApplication {
 public:
  int Main() override {
    RecordingAppMain appMain(*this);
    appMain.m_lpApp = CAppManager::GetApp();
    appMain.Execute();
    hook.reset();
    if (after) after(appMain);
    return 0;
  }
  // The scene numbers asked for, in order.
  std::vector<int> Scenes() const {
    std::vector<int> out;
    for (const Made& m : made) out.push_back(m.scene);
    return out;
  }

  std::vector<Made> made;
  // Scene numbers made as other scenes; a number mapped to -1 makes no scene (the run ends).
  std::map<int, int> remap;
  int turn = 0;
  std::unique_ptr<TurnHook> hook;
  std::function<void(CAppMain&, int turn)> each;
  std::function<void(CAppMain&)> after;
  // Runs once, before the first scene is made.
  std::function<void(CAppMain&)> before;
};

inline CScene* RecordingFactory::CreateScene(int n) {
  CAppMain* app = m_lpAppMain;
  // The screen exists once the first scene is made: from then on every present counts a turn.
  if (!m_game.hook && m_game.before) m_game.before(*app);
  if (!m_game.hook) m_game.hook = std::make_unique<TurnHook>([this, app]() {
    ++m_game.turn;
    if (m_game.each) m_game.each(*app, m_game.turn);
  });
  CScreenTransition* t = app->GetScreenTransition();
  m_game.made.push_back({n, m_game.turn, t->IsActive() ? t->GetTransitionNo() : -1, app->m_nScenarioNo});
  auto it = m_game.remap.find(n);
  const int made = it == m_game.remap.end() ? n : it->second;
  return made < 0 ? nullptr : CMySceneFactory::CreateScene(made);
}

}  // namespace game_run
