// The courtroom objects on the demo data: mkdemo writes the data once per run, each test runs
// in it with an application whose sprite and data picture caches read the demo's lists, the
// real object factory, the application's screen in 16-bit full screen with its back plane as
// the draw target, the game mouse fed through its window messages, and a fake interpreter.
#pragma once

#include "ObjectTestSupport.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/sprite/CSpriteLoader.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameMouse.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/CourtRecordTable.h"
#include "platform/winuser.h"
#include "tests/engine/sprite/SpriteTestSupport.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/IPlaneFactory.h"
#include "platform/testing.h"
#include "tests/game/objects/FakeInterpreter.h"
#include "tests/support/DemoData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace court_test {

// The demo data folder, written on first use.
inline const std::string& DemoDir() {
  static TempDir dir;
  static const bool made = WriteDemoData(dir.path());
  EXPECT_TRUE(made) << "mkdemo failed";
  return dir.path();
}

// The game's screen makes surface planes; this thread has no registered application to ask.
class FastPlaneFactory : public IPlaneFactory {
 public:
  CAbstractPlane* CreatePlane() override { return new CFastPlane; }
};

class CourtTest : public ObjectSetTest {
 protected:
  void SetUp() override {
    ResetCourtRecord();
    testing_hooks::ResetDisplay();
    ASSERT_EQ(app.GetFastDraw()->SetDisplay(true, 640, 480, 16), 0);
    target = app.GetFastDraw()->GetSecondary();
    ASSERT_NE(target, nullptr);
    s_PlaneFactory.Reset(new FastPlaneFactory);
    app.GetSpriteLoader()->SetListFile("data/interface/sprite_define.txt");
    app.GetDataLoader()->SetListFile("data/interface/data_define.txt");
    // Sound is not what these tests look at.
    app.GetAudioManager()->m_bSE = false;
    app.GetAudioManager()->m_bVoice = false;
    app.m_lpObjectFactory = &factory;
    mouse()->SetNoOutsideCheck(true);
    target->SetFillColor(RGB(0, 0, 0));
    m_savedTarget = g_lpDrawTarget;
    g_lpDrawTarget = target;
  }
  void TearDown() override {
    ObjectSetTest::TearDown();
    g_lpDrawTarget = m_savedTarget;
    app.m_lpObjectFactory = nullptr;
    s_PlaneFactory.Reset(nullptr, false);
    ResetCourtRecord();
  }

  template <class T>
  T* Make(int nType) {
    T* p = dynamic_cast<T*>(app.CreateObject(nType));
    EXPECT_NE(p, nullptr) << nType;
    return p;
  }
  // Starts an interface object as the game-play scene does: linked, placed, shown or not.
  template <class T>
  T* Start(int nType, int x, int y, bool visible = true) {
    T* p = Make<T>(nType);
    if (!p) return nullptr;
    p->SetScenario(&scenario);
    p->SetPos(x, y);
    p->CSpriteDrawable::SetVisible(visible);
    p->m_nState = CGameObject::eState_Start;
    return p;
  }

  CGameMouse* mouse() { return app.GetGameMouse(); }
  // The pointer moves to (x, y); the button state comes with the next frame's sample.
  void Point(int x, int y) { SetCursorPos(x, y); }
  void Button(bool down) { mouse()->HookProc(nullptr, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0); }
  // A frame of the game-play scene: the mouse sample, the logic walk, then every layer drawn
  // afresh onto a black plane.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      mouse()->Update();
      Frame();
      Draw();
    }
  }
  void Draw() {
    target->Clear();
    for (int layer = 0; layer <= 4; ++layer) CGameObject::DrawAll(layer);
  }
  // The button goes down at (x, y) for one frame; it is up again from the next.
  void Press(int x, int y) {
    Point(x, y);
    Button(true);
    Step();
    Button(false);
  }
  // A press and the frame after it.
  void Click(int x, int y) {
    Press(x, y);
    Step();
  }

  bool Painted(int x, int y) { return (target->GetPixel(x, y) & 0xFFFFFF) != 0; }
  // Pixels of a rectangle that are not black.
  int PaintedIn(const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += Painted(x, y) ? 1 : 0;
    return n;
  }
  // Pixels of a rectangle light in every channel (lettering is white on the demo's pieces).
  int LightIn(const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF c = target->GetPixel(x, y);
        n += (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) ? 1 : 0;
      }
    return n;
  }
  CSpriteMotion* Set(int n) { return app.GetSpriteLoader()->GetSprite(n); }

  ScopedCwd cwd{DemoDir()};
  LogTail log;
  CAppMain app;
  CRingPtr<CMyObjectFactory> factory{new CMyObjectFactory(&app)};
  FakeInterpreter scenario;
  CFastPlane* target = nullptr;

 private:
  CFastPlane* m_savedTarget = nullptr;
};

}  // namespace court_test
