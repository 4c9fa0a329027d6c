// A running application for the shooting-stage and effect objects: the real object factory
// behind CAppMain, a sprite cache whose set 99 has 32 motions of 16 x 16 in colours that
// tell them apart, a 640 x 480 draw target, and keys and mouse in playback.
#pragma once

#include "ObjectTestSupport.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/sprite/CSpriteLoader.h"
#include "game/app/CAppMain.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/ObjectType.h"
#include "tests/engine/sprite/SpriteTestSupport.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class StageTest : public ObjectSetTest {
 protected:
  static constexpr int kMotions = 32;
  static constexpr int kCell = 16;
  static constexpr uint16_t kKey = 0x7FFF;
  // The RGB555 colour of motion m of the effect set.
  static uint16_t Colour(int m) { return (uint16_t)(0x4000 | (m + 1)); }

  StageTest() {
    std::string def = "#SpriteMax 32\r\n";
    for (int m = 0; m < kMotions; ++m) {
      const std::string name = "fx" + std::to_string(m) + ".bmp";
      SpriteTestPlane::Pictures()[name] = {kCell, kCell, Colour(m), kKey};
      def += "#Plane " + std::to_string(m) + " \"" + name + "\"\r\n";
    }
    def += "#ColorKeyA 0 31 0 0\r\n#SpritePlane 0 0 32\r\n";
    env.Write("fx.txt", def);
    std::string list;
    for (int i = 0; i < 99; ++i) list += "none.txt\r\n";
    env.Write("list.txt", list + "fx.txt\r\n");
    EXPECT_EQ(app.GetSpriteLoader()->SetListFile("list.txt"), 0);
    app.m_lpObjectFactory = &factory;
    app.m_lpGameKey = &key;
    key.SetReplay(true);
    app.GetGameMouse()->SetReplay(true);
    target.Make(640, 480, 0);
    m_lpSavedTarget = g_lpDrawTarget;
    g_lpDrawTarget = &target;
  }
  ~StageTest() override {
    g_lpDrawTarget = m_lpSavedTarget;
    app.m_lpObjectFactory = nullptr;
    app.m_lpGameKey = nullptr;
  }

  template <class T>
  T* Make(int nType) {
    CGameObject* o = app.CreateObject(nType);
    EXPECT_NE(o, nullptr) << nType;
    auto* t = dynamic_cast<T*>(o);
    EXPECT_NE(t, nullptr) << nType;
    return t;
  }

  // One frame as the game-play scene runs it: draw every layer on a cleared screen, then the
  // logic step.
  void Step() {
    Draw();
    Frame();
  }
  void Draw() {
    target.Make(640, 480, 0);
    for (int layer = 0; layer <= 5; ++layer) CGameObject::DrawAll(layer);
  }
  // The bounding box of the pixels that are not black; empty when none.
  RECT Drawn() {
    RECT r = {640, 480, 0, 0};
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (target.At(x, y)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right == 0) r = {0, 0, 0, 0};
    return r;
  }
  void Mouse(int x, int y, bool left = false, bool right = false) {
    app.GetGameMouse()->SetXY(x, y);
    app.GetGameMouse()->SetReplayButton(left, right);
  }

  text_test::Screen screen{16};
  SpriteTestEnv env;
  CAppMain app;
  CRingPtr<CMyObjectFactory> factory{new CMyObjectFactory(&app)};
  CGameKey key{0};
  SpriteTestPlane target;

 private:
  CFastPlane* m_lpSavedTarget = nullptr;
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
