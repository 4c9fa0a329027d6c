// The game-play scene without the main loop: frames through the scene controller, with no
// object factory (every interface object missing) and small scenarios of its own.
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CGameMouse.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CSceneGame.h"
#include "platform/sjis.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneGameTest : public ::testing::Test {
 protected:
  SceneGameTest() : cwd(dir.path()), control(CRingPtr<CMySceneFactory>(new CMySceneFactory(&app))) {
    if (app.GetGameMouse()) app.GetGameMouse()->SetGuardCount(0);
  }
  CSceneGame* Game() { return dynamic_cast<CSceneGame*>(control.GetScene()); }
  std::string Log() { return dir.read("ErrorLog.txt"); }

  TempDir dir;
  ScopedCwd cwd;
  CAppMain app;
  CSceneControl control;
};

TEST_F(SceneGameTest, AScenarioNumberWithoutAFileEndsOnceAndTheSceneStaysWithoutObjects) {
  app.m_nScenarioNo = 1;
  control.JumpScene(eScene_Game);
  control.OnFrame(nullptr);
  ASSERT_NE(Game(), nullptr);
  CMyScenarioDraw& d = Game()->GetScenarioDraw();
  // No factory: every interface object is missing and nothing uses them.
  EXPECT_TRUE(d.m_MessageWindows.empty());
  EXPECT_FALSE(d.m_lpCourt);
  Game()->OnEnd(nullptr);
  EXPECT_TRUE(app.GetGameMouse()->IsInGuard());
  app.GetGameMouse()->SetGuardCount(0);
  Game()->OnEnd(nullptr);
  for (int i = 0; i < 20; ++i) control.OnFrame(nullptr);
  // The end ran once: its 15-frame guard is not set again.
  EXPECT_FALSE(app.GetGameMouse()->IsInGuard());
  EXPECT_EQ(control.GetSceneNo(), eScene_Game);
  // The way out is the back-to-title request.
  app.RequestBackToTitle();
  control.OnFrame(nullptr);
  EXPECT_EQ(control.GetSceneNo(), eScene_Title);
}

TEST_F(SceneGameTest, AMissingScenarioFileIsLoggedAndTheEndOfScenarioZeroGoesToTheTitleWithTheSeenFlags) {
  app.m_nScenarioNo = 0;
  control.JumpScene(eScene_Game);
  control.OnFrame(nullptr);
  ASSERT_NE(Game(), nullptr);
  Game()->GetScenarioDraw().m_anGameOption[0] = 3;
  Game()->GetScenarioDraw().m_anGameOption[1] = 85;
  Game()->GetScenarioDraw().m_anGameOption[2] = -2;
  Game()->OnEnd(nullptr);
  control.OnFrame(nullptr);
  EXPECT_EQ(control.GetSceneNo(), eScene_Title);
  EXPECT_EQ(app.GetScreenTransition()->GetTransitionNo(), 25);
  EXPECT_TRUE(app.m_bFlag[3]);
  int set = 0;
  for (bool f : app.m_bFlag) set += f;
  EXPECT_EQ(set, 1);
  EXPECT_NE(Log().find(SJ("CSceneGame::OpenScenarioでdata/scenario/taikenban.htmlの読み込みに失敗")), std::string::npos);
}

TEST_F(SceneGameTest, OpenScenarioAnswersOneForNumbersOutsideTheTable) {
  app.m_nScenarioNo = 1;
  control.JumpScene(eScene_Game);
  control.OnFrame(nullptr);
  ASSERT_NE(Game(), nullptr);
  for (int n : {-1, 1, 2, 100}) EXPECT_EQ(Game()->OpenScenario(n), 1) << n;
  EXPECT_EQ(Game()->OpenScenario(0), 0);
}

}  // namespace

namespace {

TEST_F(SceneGameTest, DemoRunEndsAfterItsCountdownAndGoesToTheTitle) {
  dir.write("data/scenario/taikenban.html", "a<HR>b<HR>");
  app.m_nScenarioNo = 0;
  app.m_bDemoPlay = true;
  control.JumpScene(eScene_Game);
  control.OnFrame(nullptr);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->GetScenarioDraw().GetDemoPlay(), 120);
  // 180 seconds at 30 frames, one of them already run.
  EXPECT_EQ(Game()->m_nDemoCount, 5399);
  Game()->m_nDemoCount = 3;
  for (int i = 0; i < 3; ++i) control.OnFrame(nullptr);
  control.OnFrame(nullptr);
  EXPECT_FALSE(app.m_bDemoPlay);
  EXPECT_EQ(control.GetSceneNo(), eScene_Title);
}

}  // namespace
