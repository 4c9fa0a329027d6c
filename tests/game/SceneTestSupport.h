// Stand-in scenes for the scene controller, the transition object and the main loop: each
// records what happens to it in a shared log and runs a script on each of its frames.
#pragma once

#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CDebugWindow.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CScene.h"
#include "game/scenes/CSceneControl.h"
#include "platform/winuser.h"
#include "tests/support/ListBoxLines.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scene_test {

struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

class StandInScene;
// Runs in the scene's move with the count of frames the scene has had (1 for its first).
using Script = std::function<void(StandInScene&, int frame)>;
// Runs in the scene's draw, on the plane the frame draws on.
using Painter = std::function<void(StandInScene&, CAbstractPlane*)>;

class StandInScene : public CScene {
 public:
  StandInScene(int no, Log& log, Script script, Painter painter)
      : m_no(no), m_log(log), m_script(std::move(script)), m_painter(std::move(painter)) {}
  ~StandInScene() override { Add("dtor"); }
  int OnDraw(CAbstractPlane* plane) override {
    Add("draw");
    if (m_painter) m_painter(*this, plane);
    return 0;
  }
  int OnMove(CAbstractPlane*) override {
    ++m_frames;
    Add("move");
    if (m_script) m_script(*this, m_frames);
    return 0;
  }
  void OnInit() override { Add("init"); }
  void OnReturn(int from) override { Add("return" + std::to_string(from)); }
  void Add(const std::string& what) { m_log.Add(std::to_string(m_no) + ":" + what); }

  int m_no;
  int m_frames = 0;

 private:
  Log& m_log;
  Script m_script;
  Painter m_painter;
};

// Makes a stand-in for every number that has a script entry (an empty script is fine);
// other numbers make nothing, as for a scene this build lacks.
class StandInFactory : public CMySceneFactory {
 public:
  StandInFactory(CAppMain* app, Log& log) : CMySceneFactory(app), m_log(log) {}
  CScene* CreateScene(int n) override {
    auto it = scripts.find(n);
    if (it == scripts.end()) return nullptr;
    auto p = painters.find(n);
    return Adopt(new StandInScene(n, m_log, it->second, p == painters.end() ? Painter() : p->second));
  }
  std::map<int, Script> scripts;
  std::map<int, Painter> painters;

 private:
  Log& m_log;
};

// The lines the debug window holds, oldest first.
inline std::vector<std::string> DebugLines() {
  CDebugWindow* w = CDebugOut::GetDebugWindow();
  return w ? ListBoxLines(w->GetHWnd()) : std::vector<std::string>{};
}

}  // namespace scene_test
