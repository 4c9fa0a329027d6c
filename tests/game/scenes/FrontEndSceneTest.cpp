// The game's own scenes driven through the real main loop: injected keys and mouse clicks, a
// fake clock, and a recording factory that builds the real scenes and records every change.
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CDebugWindow.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameMouse.h"
#include "game/app/CGameSetting.h"
#include "game/app/CMyApplication.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CSceneTelop.h"
#include "game/scenes/CSeneLogo.h"
#include "game/scenes/CSceneTitle.h"
#include "game/scenes/CSceneVoice.h"
#include "platform/dinput.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/game/GameRunSupport.h"
#include "tests/game/SceneTestSupport.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

using scene_test::DebugLines;

namespace {

using game_run::Made;
// The game-play scene belongs elsewhere: the run ends where the game would start.
class TestGameApp : public game_run::RecordingGame {
 public:
  TestGameApp() { remap[eScene_Game] = -1; }
};

// A key pressed in one turn and released in the next.
struct KeyTap {
  int dik;
  int turn;
};

class FrontEndSceneTest : public ::testing::Test {
 protected:
  FrontEndSceneTest() : cwd(dir.path()) {}
  void SetUp() override {
    testing_hooks::UseFakeClock(1000);
    testing_hooks::ResetDisplay();
    testing_hooks::ResetInput();
    testing_hooks::ResetPresented();
    testing_hooks::UseManualAudio(true);
    dir.write("data/images/pointer.bmp", MakeBmp24(2, 2, 0xFFFFFF));
    s_nTitleSelect = 0;
  }
  void TearDown() override {
    testing_hooks::ResetInput();
    testing_hooks::ResetDisplay();
    testing_hooks::UseRealClock();
  }
  // Runs the game from scene `first` (the start-up's jump to 0 is mapped to it), tapping
  // keys at the turns given (turns counted from the first present).
  void Run(int first, std::vector<KeyTap> taps, std::function<void(CAppMain&, int)> each = nullptr) {
    if (first != 0) app->remap[0] = first;
    app->each = [this, taps, each](CAppMain& m, int turn) {
      for (const KeyTap& t : taps) {
        if (t.turn == turn) testing_hooks::InjectKey(t.dik, true);
        if (t.turn + 1 == turn) testing_hooks::InjectKey(t.dik, false);
      }
      if (each) each(m, turn);
      // A run that goes wrong ends instead of running on.
      if (turn > 600) m.GetSceneControl()->ExitScene();
    };
    app->Run();
  }
  std::string ErrorLogText() { return dir.read("ErrorLog.txt"); }
  bool ErrorLogHas(const char* utf8) { return ErrorLogText().find(SJ(utf8)) != std::string::npos; }

  TempDir dir;
  ScopedCwd cwd;
  std::unique_ptr<TestGameApp> app = std::make_unique<TestGameApp>();
};

}  // namespace

namespace {

using Made3 = std::vector<std::vector<int>>;
// (scene, turn, transition, scenario) of every scene made.
Made3 Changes(const std::vector<Made>& made) {
  Made3 out;
  for (const Made& m : made) out.push_back({m.scene, m.turn, m.transition, m.scenarioNo});
  return out;
}

TEST_F(FrontEndSceneTest, LogoThenOpeningDemoThenTitleThenTheGameWithTheirTransitions) {
  // The decide key skips the logo at once; the demo leaves 15 turns after it; the title
  // starts the game on it once the 16 transition turns are over.
  bool reported = false;
  app->after = [&](CAppMain&) {
    for (const std::string& line : DebugLines())
      reported |= line.rfind(SJ("CSeneLogoで、data/images/logo/logo.tqaの読み込みに失敗しました。:"), 0) == 0;
  };
  Run(0, {{DIK_Z, 2}, {DIK_Z, 20}, {DIK_Z, 52}});
  EXPECT_THAT(Changes(app->made), ElementsAre(std::vector<int>{0, 0, -1, 0}, std::vector<int>{1, 2, 5, 0},
                                              std::vector<int>{2, 35, 48, 0}, std::vector<int>{5, 52, 21, 0}));
  // The logo's picture is missing: the debug window says so, and the logo still runs.
  EXPECT_TRUE(reported);
  EXPECT_TRUE(ErrorLogHas("CSceneTitle::OnInitでSPRITE_TITLEMENUのロードに失敗"));
}

TEST_F(FrontEndSceneTest, DecideKeyOrClickDuringTheLogoGoesOnAtOnce) {
  Run(0, {{DIK_Z, 3}}, [](CAppMain& m, int turn) {
    // After the change, end the run.
    if (turn == 5) m.GetSceneControl()->ExitScene();
  });
  ASSERT_GE(app->made.size(), 2u);
  EXPECT_EQ(app->made[1].scene, eScene_OpeningDemo);
  EXPECT_EQ(app->made[1].turn, 3);
  EXPECT_EQ(app->made[1].transition, 5);

  app = std::make_unique<TestGameApp>();
  Run(0, {}, [](CAppMain& m, int turn) {
    HWND h = m.GetApp()->GetHWnd();
    if (turn == 5) testing_hooks::InjectMouseEvent(h, 1, 100, 100, 1);
    if (turn == 6) testing_hooks::InjectMouseEvent(h, 2, 100, 100, 1);
    if (turn == 8) m.GetSceneControl()->ExitScene();
  });
  ASSERT_GE(app->made.size(), 2u);
  EXPECT_EQ(app->made[1].scene, eScene_OpeningDemo);
  EXPECT_EQ(app->made[1].turn, 5);
}

TEST_F(FrontEndSceneTest, TitleSelectionStopsAtTheEndsAndTheLastItemEndsTheGameAfterTwoSeconds) {
  std::vector<int> selection;
  // A low frame rate keeps the two seconds short.
  app->before = [](CAppMain& m) { m.m_nFrameRate = 5; };
  Run(eScene_Title, {{DIK_LEFT, 2}, {DIK_RIGHT, 4}, {DIK_RIGHT, 6}, {DIK_RIGHT, 8}, {DIK_RIGHT, 10}, {DIK_Z, 12}},
      [&](CAppMain&, int turn) {
        if (turn % 2 == 1 && turn <= 11) selection.push_back(s_nTitleSelect);
      });
  EXPECT_THAT(selection, ElementsAre(0, 0, 1, 2, 3, 3));
  // The decide key in turn 13 leaves 10 turns (twice 5 frames a second) of title, then no
  // transition and no further scene: the game ends.
  EXPECT_EQ(app->made.size(), 1u);
  EXPECT_EQ(app->turn, 22);
  EXPECT_EQ(s_nTitleSelect, 3);
}

TEST_F(FrontEndSceneTest, TitleKeepsItsSelectionBetweenVisitsAndItems1And2OnlySound) {
  s_nTitleSelect = 1;
  Run(eScene_Title, {{DIK_Z, 2}, {DIK_RIGHT, 4}, {DIK_Z, 6}}, [](CAppMain& m, int turn) {
    if (turn == 10) m.GetSceneControl()->ExitScene();
  });
  EXPECT_EQ(app->made.size(), 1u);
  EXPECT_EQ(s_nTitleSelect, 2);
}

TEST_F(FrontEndSceneTest, OptionsClampTheirValuesAndLeavingWritesTheSettingsRecord) {
  dir.write("data/images/option/option_bg.bmp", MakeBmp24(4, 4, 0x123456));
  std::vector<int> bgmVolume;
  // Down twice to the time mode, right twice (clamped at 3); down three times to the BGM
  // volume, left once; then leave.
  Run(eScene_Option,
      {{DIK_DOWN, 2}, {DIK_DOWN, 4}, {DIK_RIGHT, 6}, {DIK_RIGHT, 8}, {DIK_DOWN, 10}, {DIK_DOWN, 12},
       {DIK_DOWN, 14}, {DIK_LEFT, 16}, {DIK_Z, 18}},
      [&](CAppMain& m, int turn) {
        if (turn == 15 || turn == 17) bgmVolume.push_back(m.GetAudioManager()->m_nBGMVolume);
        if (turn == 17) {
          EXPECT_EQ(m.m_nOption[2], 3);
        }
      });
  ASSERT_EQ(bgmVolume.size(), 2u);
  EXPECT_EQ(bgmVolume[1], bgmVolume[0] - 1);
  // With an empty stack the return leaves no scene and the game ends.
  EXPECT_EQ(app->made.size(), 1u);
  EXPECT_TRUE(ErrorLogHas("CSceneOption::OnInitでSPRITE_OPTIONPARTSのロードに失敗"));
}

TEST_F(FrontEndSceneTest, LeavingTheOptionsAtOnceSetsSixtyFramesAndTransition19) {
  int frameRate = -1, fpsMode = -1, transition = -1;
  app->after = [&](CAppMain& m) {
    frameRate = m.m_nFrameRate;
    if (m.GetSetting()) fpsMode = m.GetSetting()->m_nFpsMode;
    transition = m.GetScreenTransition()->GetTransitionNo();
  };
  Run(eScene_Option, {{DIK_Z, 2}});
  EXPECT_EQ(frameRate, 60);
  EXPECT_EQ(fpsMode, 2);
  EXPECT_EQ(transition, 19);
  EXPECT_EQ(app->turn, 2);
}

TEST_F(FrontEndSceneTest, StaffRollGoesToTheTitleOnTheDecideKey) {
  bool staffReported = false;
  app->after = [&](CAppMain&) {
    for (const std::string& line : DebugLines())
      staffReported |= line.rfind(SJ("CSceneStaffで、data/images/staff/credit.bmpの読み込みに失敗しました。:"), 0) == 0;
  };
  Run(eScene_Staff, {{DIK_Z, 4}}, [](CAppMain& m, int turn) {
    if (turn == 6) m.GetSceneControl()->ExitScene();
  });
  ASSERT_EQ(app->made.size(), 2u);
  EXPECT_EQ(app->made[1].scene, eScene_Title);
  EXPECT_EQ(app->made[1].turn, 4);
  EXPECT_EQ(app->made[1].transition, 21);
  EXPECT_TRUE(staffReported);
}

// Without the main loop: the scenes' own counting, frame by frame through the controller.
class SceneLogicTest : public ::testing::Test {
 protected:
  SceneLogicTest() : cwd(dir.path()), control(CRingPtr<CMySceneFactory>(new CMySceneFactory(&app))) {
    // No main loop updates the mouse here: no guard period may hold the scenes.
    if (app.GetGameMouse()) app.GetGameMouse()->SetGuardCount(0);
  }
  // Frames until the controller's scene number becomes n (at most limit).
  int FramesUntil(int n, int limit) {
    int frames = 0;
    while (control.GetSceneNo() != n && frames < limit) {
      control.OnFrame(nullptr);
      ++frames;
      if (auto* logo = dynamic_cast<CSeneLogo*>(control.GetScene())) logoTrace.push_back({logo->GetPhase(), logo->GetEffectNo()});
    }
    return frames;
  }
  TempDir dir;
  ScopedCwd cwd;
  CAppMain app;
  CSceneControl control;
  std::vector<std::pair<int, int>> logoTrace;
};

TEST_F(SceneLogicTest, LogoAndOpeningDemoRunTheirFullLengthWithoutInput) {
  control.JumpScene(eScene_Logo);
  EXPECT_EQ(FramesUntil(eScene_OpeningDemo, 500), 112);
  EXPECT_EQ(app.GetScreenTransition()->GetTransitionNo(), 5);
  ASSERT_GE(logoTrace.size(), 111u);
  // Fades in through effect 58 over 32 frames, stays, fades out through 56 over 32 frames.
  EXPECT_EQ(logoTrace[0], std::make_pair(8, 58));
  EXPECT_EQ(logoTrace[31], std::make_pair(256, 58));
  EXPECT_EQ(logoTrace[63], std::make_pair(256, 58));
  EXPECT_EQ(logoTrace[64], std::make_pair(248, 56));
  EXPECT_EQ(logoTrace[95], std::make_pair(0, 56));
  EXPECT_EQ(logoTrace[110], std::make_pair(0, 56));
  // The demo's first frame ran in the logo's last turn.
  EXPECT_EQ(FramesUntil(eScene_Title, 2000), 1231);
  EXPECT_EQ(app.GetScreenTransition()->GetTransitionNo(), 48);
}

TEST_F(SceneLogicTest, FivePassesThroughTheNextSceneChooserStartTheGameAndTheSixthTheTitle) {
  std::vector<int> scenario;
  for (int pass = 0; pass < 6; ++pass) {
    control.JumpScene(eScene_Next);
    control.OnFrame(nullptr);
    scenario.push_back(app.m_nScenarioNo);
    EXPECT_EQ(app.GetScreenTransition()->GetTransitionNo(), 48);
    // Scenario 5 has no file: the game-play scene ends at once and stays without a picture.
    EXPECT_EQ(control.GetSceneNo(), pass < 5 ? eScene_Game : eScene_Title) << pass;
    EXPECT_FALSE(control.IsEnd());
  }
  EXPECT_THAT(scenario, ElementsAre(5, 5, 5, 5, 5, 5));
  // The title starts the chooser's table anew.
  EXPECT_EQ(app.m_nNextIndex, 0);
}

TEST_F(SceneLogicTest, ChooserPastItsTableGoesToTheTitleAndVoiceOrPageOutOfRangeIsRefused) {
  app.m_nNextIndex = 7;
  control.JumpScene(eScene_Next);
  control.OnFrame(nullptr);
  EXPECT_EQ(control.GetSceneNo(), eScene_Title);
  EXPECT_NE(dir.read("ErrorLog.txt").find(SJ("CSceneNext::OnMoveで次のシーン番号(7)が範囲外です")), std::string::npos);

  // A voice index past the table plays nothing; a picture missing from the cache is not drawn.
  app.m_nVoiceSeq[0] = 13;
  app.m_nVoiceSeq[1] = 1;
  app.m_nVoiceSeq[2] = 40;
  control.JumpScene(eScene_Voice);
  control.OnFrame(nullptr);
  ASSERT_EQ(control.GetSceneNo(), eScene_Voice);
  EXPECT_EQ(app.m_nVoiceSeq[1], 0);
  auto* voice = dynamic_cast<CSceneVoice*>(control.GetScene());
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetPicture(), nullptr);
  EXPECT_NE(dir.read("ErrorLog.txt").find(SJ("CSceneVoice::OnInitでボイス番号(40)が範囲外です")), std::string::npos);

  app.m_nGalleryNo = 9;
  control.JumpScene(eScene_Gallery);
  control.OnFrame(nullptr);
  EXPECT_EQ(control.GetSceneNo(), eScene_Gallery);
  EXPECT_EQ(app.m_nGalleryNo, 0);
  EXPECT_NE(dir.read("ErrorLog.txt").find(SJ("CSceneGallery::OnInitでページ番号(9)が範囲外です")), std::string::npos);
}

// ---- telop ----

CSceneTelop* Telop(CAppMain& m) { return dynamic_cast<CSceneTelop*>(m.GetSceneControl()->GetScene()); }

TEST_F(FrontEndSceneTest, TelopRunsItsScriptLineByLineThenFadesOutToTheGame) {
  dir.write("data/bg.bmp", MakeBmp24(8, 8, 0x00FF00));
  dir.write("data/scenario/telop.ssf",
            "// a comment\r\n"
            "#TextPos 0 99999999999\r\n"
            "#TextPos 0 100\r\n"
            "#bg \"data/bg.bmp\"\r\n"
            "#LayerIn 0 \"data/bg.bmp\" -100 -100 256\r\n"
            "#LayerScrollOn 0 2 150\r\n"
            "Line one\r\n"
            "#LayerIn 20 \"data/bg.bmp\" 0 0 16\r\n"
            "#LayerIn -99999999999 \"data/bg.bmp\" 0 0 16\r\n"
            "#LayerIn 1 \"data/bg.bmp\"\r\n"
            "#bgclear\r\n"
            "Line\\ntwo\r\n"
            "#keywait\r\n"
            "Line three\r\n");
  std::vector<int> writeLine, brightness;
  std::vector<long long> layerX, layerY;
  bool noBGAfterClear = false, waiting = false, stillWaiting = false, scrollStopped = false;
  std::string second;
  Run(eScene_Telop, {}, [&](CAppMain& m, int turn) {
    CSceneTelop* t = Telop(m);
    if (!t) return;
    if (turn == 1 || turn == 27 || turn == 28 || turn == 56 || turn == 111 || turn == 112) writeLine.push_back(t->GetWriteLine());
    if (turn == 1 || turn == 3) {
      layerX.push_back(t->GetLayerX(0));
      layerY.push_back(t->GetLayerY(0));
    }
    if (turn == 80) scrollStopped = !t->IsLayerScroll(0) && t->GetLayerY(0) >= 0 && t->GetLayerY(0) < 65536;
    if (turn == 28) {
      noBGAfterClear = t->IsNoBG();
      second = t->GetLineText(1);
    }
    if (turn == 57) waiting = t->IsWaiting();
    if (turn == 89) stillWaiting = t->IsWaiting();
    // Both advance keys held: the key wait ends.
    if (turn == 90) {
      testing_hooks::InjectKey(DIK_Z, true);
      testing_hooks::InjectKey(DIK_C, true);
    }
    if (turn == 91) {
      testing_hooks::InjectKey(DIK_Z, false);
      testing_hooks::InjectKey(DIK_C, false);
      EXPECT_FALSE(t->IsWaiting());
    }
    if (turn >= 141) brightness.push_back(m.GetFastDraw()->GetBrightness());
  });
  EXPECT_THAT(writeLine, ElementsAre(1, 1, 2, 2, 2, 3));
  EXPECT_EQ(second, "Line\ntwo");
  EXPECT_TRUE(noBGAfterClear);
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(stillWaiting);
  ASSERT_EQ(layerX.size(), 2u);
  EXPECT_EQ(layerX[1] - layerX[0], 4 << 16);
  EXPECT_EQ(layerY[1] - layerY[0], 3 << 16);
  EXPECT_TRUE(scrollStopped);
  EXPECT_THAT(brightness, ElementsAre(231, 205, 180, 154, 128, 103, 77, 52));
  ASSERT_EQ(app->made.size(), 2u);
  EXPECT_THAT(Changes(app->made)[1], ElementsAre(eScene_Game, 148, 19, 1));
  EXPECT_TRUE(ErrorLogHas("CSceneTelopでレイヤー番号(20)が範囲外です"));
  EXPECT_TRUE(ErrorLogHas("CSceneTelopで数値が足りない行を飛ばしました："));
  EXPECT_TRUE(ErrorLogHas("CSceneTelopで数99999999999がintの範囲外です：#TextPos 0 99999999999"));
  // Named as written, and not again as the int it was held at.
  EXPECT_TRUE(ErrorLogHas("CSceneTelopで数-99999999999がintの範囲外です：#LayerIn -99999999999"));
  EXPECT_FALSE(ErrorLogHas("CSceneTelopでレイヤー番号(-2147483648)が範囲外です"));
  EXPECT_TRUE(ErrorLogHas("CSceneTelop::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
}

TEST_F(FrontEndSceneTest, TelopWithoutAScriptLogsAndPassesOnToTheGame) {
  Run(eScene_Telop, {});
  EXPECT_TRUE(ErrorLogHas("CSceneTelop::OnInitでスクリプトの読み込みに失敗"));
  ASSERT_EQ(app->made.size(), 2u);
  EXPECT_THAT(Changes(app->made)[1], ElementsAre(eScene_Game, 36, 19, 1));
}

TEST_F(FrontEndSceneTest, TelopClickEndsATimedWaitAndOverLongLinesEndTheScript) {
  std::string longLine(300, 'a');
  dir.write("data/scenario/telop.ssf", "#wait 100000\r\nafter the wait\r\n" + longLine + "\r\nnever\r\n");
  bool waiting = false, released = false;
  int written = -1;
  Run(eScene_Telop, {}, [&](CAppMain& m, int turn) {
    CSceneTelop* t = Telop(m);
    if (!t) return;
    HWND h = m.GetApp()->GetHWnd();
    if (turn == 10) waiting = t->IsWaiting();
    if (turn == 20) testing_hooks::InjectMouseEvent(h, 1, 100, 100, 1);
    if (turn == 21) {
      testing_hooks::InjectMouseEvent(h, 2, 100, 100, 1);
      released = !t->IsWaiting();
    }
    if (turn == 50) written = t->GetWriteLine();
  });
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(released);
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(ErrorLogHas("CSceneTelop::ExecuteScriptで255文字を超える行があります"));
  EXPECT_EQ(app->made.back().scene, eScene_Game);
}

}  // namespace
