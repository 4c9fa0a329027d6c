#include "game/app/CAppMain.h"

#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneLayer.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CDebugWindow.h"
#include "engine/text/CFrameRateLayer.h"
#include "engine/sound/CSELoader.h"
#include "engine/sound/CSound.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/app/CMyApplication.h"
#include "game/scenes/CSceneControl.h"
#include "game/objects/CRegisteredObject.h"
#include "platform/dialog.h"
#include "platform/dinput.h"
#include "platform/input_sdl.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/game/SceneTestSupport.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/PlayHooks.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using scene_test::Log;
using scene_test::StandInFactory;
using scene_test::StandInScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using scene_test::DebugLines;

namespace {

constexpr int kDikEsc = 1;

void Paint(CAbstractPlane* plane, COLORREF colour) {
  auto* fast = static_cast<CFastPlane*>(plane);
  fast->SetFillColor(colour);
  fast->Clear();
}

// Something the object walks reach, as a game object left over at the end would be.
class LeftOverObject : public CRegisteredObject {
 public:
  explicit LeftOverObject(Log& log) : m_log(log) {}
  ~LeftOverObject() override { m_log.Add("object:dtor"); }
  void Kill() override {
    m_log.Add("object:kill");
    CRegisteredObject::Kill();
  }

 private:
  Log& m_log;
};

// The central object with stand-in scenes.
class TestAppMain : public CAppMain {
 public:
  TestAppMain(Log& log, const std::function<void(StandInFactory&)>& setUp) : m_log(log), m_setUp(setUp) {}

 protected:
  CMySceneFactory* NewSceneFactory() override {
    auto* f = new StandInFactory(this, m_log);
    if (m_setUp) m_setUp(*f);
    ++factoriesMade;
    return f;
  }

 public:
  int factoriesMade = 0;

 private:
  Log& m_log;
  std::function<void(StandInFactory&)> m_setUp;
};

// The game's application whose body runs the stand-in game and lets the test look at the
// object before it goes (while its window and the debug window still exist).
class TestGameApp : public CMyApplication {
 public:
  int Main() override {
    TestAppMain appMain(log, setUp);
    appMain.m_lpApp = CAppManager::GetApp();
    appMain.Execute();
    if (after) after(appMain);
    return 0;
  }
  Log log;
  std::function<void(StandInFactory&)> setUp;
  std::function<void(TestAppMain&)> after;
};

class AppMainTest : public ::testing::Test {
 protected:
  AppMainTest() : cwd(dir.path()) {}
  void SetUp() override {
    play_hooks::Start();
    SetFullScreenFlag(false);
    // A 2 x 2 pointer whose pixel (1, 0) is the transparent colour.
    dir.write("data/images/pointer.bmp",
              MakeBmp24(2, 2, [](int x, int y) { return (x == 1 && y == 0) ? 0xFF00FFu : 0xFFFFFFu; }));
  }
  void TearDown() override {
    testing_hooks::SetMessageBoxHandler(nullptr);
    testing_hooks::SetModalDriver(nullptr);
    testing_hooks::SetDialogInputSource(nullptr);
    SetFullScreenFlag(false);
    play_hooks::End();
  }
  std::string ErrorLogText() { return dir.read("ErrorLog.txt"); }
  bool ErrorLogHas(const char* utf8) { return ErrorLogText().find(SJ(utf8)) != std::string::npos; }

  TempDir dir;
  ScopedCwd cwd;
  // Every application object counts until it goes, and the frame's end waits for the others.
  std::unique_ptr<TestGameApp> app = std::make_unique<TestGameApp>();
};

TEST_F(AppMainTest, StartUpSetsTheScreenCachesAndSoundListsThenRunsTheLogoScene) {
  dir.write("data/interface/bg_define.txt", "a.bmp\r\nb.bmp\r\n");
  dir.write("data/interface/se_define.txt", "se.wav\r\n");
  bool checked = false;
  app->setUp = [&](StandInFactory& f) {
    f.scripts[eScene_Logo] = [&](StandInScene& s, int frame) {
      CAppMain& m = *s.m_lpAppMain;
      EXPECT_EQ(m.GetApp(), app.get());
      EXPECT_EQ(m.GetFrameRateTimer()->GetFrameRate(), 30u);
      EXPECT_EQ(g_lpDrawTarget, m.GetFastDraw()->GetSecondary());
      // The screen-mode menu shows the mode the game started in.
      const bool full = m.GetFastDraw()->IsFullScreen();
      const UINT shown = full ? 40004 : 40002, other = full ? 40002 : 40004;
      EXPECT_EQ(GetMenuState(GetMenu(GetAppHWnd()), shown, MF_BYCOMMAND), (UINT)MF_CHECKED);
      EXPECT_EQ(GetMenuState(GetMenu(GetAppHWnd()), other, MF_BYCOMMAND), (UINT)MF_UNCHECKED);
      EXPECT_TRUE(m.GetMouseLayer()->IsEnabled());
      int w = 0, h = 0;
      m.GetMouseLayer()->GetCursorSize(&w, &h);
      EXPECT_EQ(w, 2);
      EXPECT_EQ(h, 2);
      EXPECT_EQ(m.GetBGLoader()->GetCount(), 2);
      EXPECT_EQ(m.GetSCLoader()->GetCount(), 0);
      EXPECT_EQ(m.GetAudioManager()->GetSELoader()->GetCount(), 1);
      EXPECT_EQ(m.GetAudioManager()->GetSELoader()->GetHold(), 3);
      EXPECT_TRUE(m.GetAudioManager()->GetBGMLoader()->GetStream());
      EXPECT_NE(m.GetGameKey(), nullptr);
      EXPECT_NE(m.GetSceneControl(), nullptr);
      EXPECT_EQ(m.GetSceneControl()->GetSceneNo(), eScene_Logo);
      EXPECT_EQ(m.GetObjectPtr(0), nullptr);
      EXPECT_EQ(m.GetObjectPtr(1), nullptr);
      EXPECT_EQ(m.GetObjectPtr(2), nullptr);
      EXPECT_EQ(m.GetObjectPtr(-1), nullptr);
      // Type 5 names no class: the factory answers null and says so.
      EXPECT_EQ(m.CreateObject(5), nullptr);
      checked = true;
      s.m_lpSceneControl->ExitScene();
    };
  };
  app->after = [](TestAppMain& m) {
    // What lived in the game body's frame is gone with it.
    EXPECT_EQ(m.GetGameKey(), nullptr);
    EXPECT_EQ(m.GetSceneControl(), nullptr);
    EXPECT_EQ(m.m_lpObjectFactory, nullptr);
    EXPECT_EQ(m.CreateObject(10), nullptr);
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(g_lpDrawTarget, nullptr);
  EXPECT_TRUE(ErrorLogHas("CMyObjectFactory::CreateObjectでOBJECT(5)の作成に失敗"));
}

TEST_F(AppMainTest, DefaultsOfTheCentralObject) {
  app->setUp = [](StandInFactory& f) {
    f.scripts[eScene_Logo] = [](StandInScene& s, int) {
      const CAppMain& m = *s.m_lpAppMain;
      EXPECT_FALSE(m.m_bDebug);
      EXPECT_EQ(m.m_nLevel, 2);
      EXPECT_EQ(m.m_nOption[0], 0);
      EXPECT_EQ(m.m_nOption[1], 0);
      EXPECT_EQ(m.m_nOption[2], 2);  // the settings' time mode
      EXPECT_EQ(m.m_nOption[3], 2);  // the settings' frame-rate mode
      EXPECT_EQ(m.m_nFrameRate, 30);
      EXPECT_EQ(m.m_nPadType, 0);
      EXPECT_EQ(m.m_nVoiceSeq[0], -1);
      EXPECT_EQ(m.m_nStageLevel, 255);
      for (bool flag : m.m_bFlag) EXPECT_FALSE(flag);
      EXPECT_FALSE(m.m_bPause);
      EXPECT_EQ(m.m_lpPauseOwner, nullptr);
      EXPECT_FALSE(m.m_bBackToTitle);
      s.m_lpSceneControl->ExitScene();
    };
  };
  app->Run();
}

TEST_F(AppMainTest, SceneRequestsAreCarriedOutInTheTurnTheyAreMadeAndShowAtThePresent) {
  std::vector<uint32_t> shown;
  int presentsBefore = -1;
  auto grab = [&]() {
    std::vector<uint32_t> f;
    ASSERT_TRUE(testing_hooks::GetPresentedFrame(&f));
    shown.push_back(f[240 * 640 + 320]);
  };
  app->setUp = [&](StandInFactory& f) {
    f.painters[0] = [](StandInScene&, CAbstractPlane* p) { Paint(p, RGB(255, 0, 0)); };
    f.painters[1] = [](StandInScene&, CAbstractPlane* p) { Paint(p, RGB(0, 0, 255)); };
    f.scripts[0] = [&](StandInScene& s, int frame) {
      // The window's first paint may have presented already.
      if (frame == 1) presentsBefore = testing_hooks::GetPresentInfo().frames;
      if (frame > 1) grab();
      if (frame == 2) s.m_lpSceneControl->JumpScene(1);
    };
    f.scripts[1] = [&](StandInScene& s, int frame) {
      grab();
      if (frame == 3) s.m_lpSceneControl->ExitScene();
    };
  };
  EXPECT_EQ(app->Run(), 0);
  // Each scene's move sees the picture presented at the end of the turn before.
  EXPECT_THAT(shown, ElementsAre(0xFF0000u, 0xFF0000u, 0x0000FFu, 0x0000FFu));
  EXPECT_EQ(testing_hooks::GetPresentInfo().frames - presentsBefore, 3);
  EXPECT_THAT(app->log.Take(), ElementsAre("0:init", "0:draw", "0:move", "0:draw", "0:move", "0:dtor",
                                          "1:init", "1:draw", "1:move", "1:draw", "1:move", "1:draw",
                                          "1:move", "1:dtor"));
}

// Records, at every present, the centre of the picture presented the time before.
class PresentRecorder : public CPlaneLayer {
 public:
  explicit PresentRecorder(std::vector<uint32_t>& centres) : m_centres(centres) {
    testing_hooks::ResetPresented();
  }
  void OnDraw(CAbstractPlane*) override { Record(m_centres); }
  static void Record(std::vector<uint32_t>& centres) {
    std::vector<uint32_t> f;
    if (testing_hooks::GetPresentedFrame(&f)) centres.push_back(f[240 * 640 + 320]);
  }

 private:
  std::vector<uint32_t>& m_centres;
};

TEST_F(AppMainTest, ScreenChangeShowsSixteenTransitionFramesWhileTheNewSceneStandsStill) {
  std::vector<uint32_t> centres;
  std::unique_ptr<PresentRecorder> recorder;
  int newSceneMoves = 0;
  app->setUp = [&](StandInFactory& f) {
    f.painters[0] = [](StandInScene&, CAbstractPlane* p) { Paint(p, RGB(255, 0, 0)); };
    f.painters[1] = [](StandInScene&, CAbstractPlane* p) { Paint(p, RGB(0, 0, 255)); };
    f.scripts[0] = [&](StandInScene& s, int frame) {
      if (frame == 1) recorder = std::make_unique<PresentRecorder>(centres);
      if (frame != 2) return;
      CScreenTransition* t = s.m_lpAppMain->GetScreenTransition();
      t->SetSnapshot(g_lpDrawTarget, CScreenTransition::kOldPicture);
      t->Start(21, 16, 0, 256);
      s.m_lpSceneControl->JumpScene(1);
    };
    f.scripts[1] = [&](StandInScene& s, int frame) {
      newSceneMoves = frame;
      if (frame == 4) s.m_lpSceneControl->ExitScene();
    };
  };
  app->after = [&](TestAppMain&) {
    recorder.reset();
    PresentRecorder::Record(centres);
  };
  EXPECT_EQ(app->Run(), 0);
  // Two moves in the turn of the change (onto the screen, then into the new picture), none
  // during the transition, then one per turn.
  EXPECT_EQ(newSceneMoves, 4);
  ASSERT_EQ(centres.size(), 1u + 16 + 1);
  EXPECT_EQ(centres[0], 0xFF0000u);  // the old scene's frame
  EXPECT_EQ(centres[1], 0xFF0000u);  // phase 0: the old picture alone
  EXPECT_EQ(centres.back(), 0x0000FFu);
  // Somewhere on the way the new picture shows through.
  int mixed = 0;
  for (size_t i = 2; i + 1 < centres.size(); ++i) mixed += centres[i] != 0xFF0000u;
  EXPECT_GT(mixed, 0);
}

TEST_F(AppMainTest, DebugModeDrawsTheLabelAtX400OverTheScene) {
  // Pixels that are not the scene's blue: inside the label's corner and elsewhere.
  std::vector<std::pair<int, int>> counts;
  auto count = [&]() {
    std::vector<uint32_t> f;
    ASSERT_TRUE(testing_hooks::GetPresentedFrame(&f));
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (f[(size_t)y * 640 + x] == 0x0000FFu || (x < 4 && y < 4)) continue;  // cursor corner
        (x >= 400 && y < 48 ? inside : outside)++;
      }
    counts.emplace_back(inside, outside);
  };
  app->setUp = [&](StandInFactory& f) {
    f.painters[0] = [](StandInScene&, CAbstractPlane* p) { Paint(p, RGB(0, 0, 255)); };
    f.scripts[0] = [&](StandInScene& s, int frame) {
      CAppMain& m = *s.m_lpAppMain;
      ASSERT_NE(m.GetFrameRateLayer(), nullptr);
      EXPECT_FALSE(m.GetFrameRateLayer()->IsEnable());
      if (frame > 1) count();
      if (frame == 2) m.m_bDebug = true;
      if (frame == 4) s.m_lpSceneControl->ExitScene();
    };
  };
  EXPECT_EQ(app->Run(), 0);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0].first, 0);
  EXPECT_GT(counts[1].first, 0);
  EXPECT_EQ(counts[1], counts[2]);
  for (const auto& c : counts) EXPECT_EQ(c.second, 0);
}

TEST_F(AppMainTest, AnEffectStartsAtTheEndOfItsFrameAndIsNotTakenAgainForThreeFrames) {
  dir.write("data/interface/se_define.txt", "se.wav\r\n");
  dir.write("se.wav", Wave16(Ramp(22050), 1, 22050));
  std::vector<int> playing;
  app->setUp = [&](StandInFactory& f) {
    f.scripts[0] = [&](StandInScene& s, int frame) {
      CAudioManager& audio = *s.m_lpAppMain->GetAudioManager();
      CSELoader& se = *audio.GetSELoader();
      playing.push_back(se.IsPlay(0) ? 1 : 0);
      // Silenced by hand, so that only a new start can make it play again.
      if (CSound* sound = se.GetSound(0)) sound->Stop();
      if (frame <= 4) audio.SEReplay(0);
      if (frame == 5) s.m_lpSceneControl->ExitScene();
    };
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_THAT(playing, ElementsAre(0, 1, 0, 0, 1));
}

TEST_F(AppMainTest, EscEndsTheGameAndLeftOverObjectsGoBeforeTheScenes) {
  LeftOverObject* object = nullptr;
  app->setUp = [&](StandInFactory& f) {
    f.scripts[0] = [&](StandInScene& s, int frame) {
      if (frame == 1) object = new LeftOverObject(app->log);
      if (frame == 3) testing_hooks::InjectKey(kDikEsc, true);
    };
  };
  EXPECT_EQ(app->Run(), 0);
  ASSERT_NE(object, nullptr);
  // Esc is seen by the next turn's key poll, before the scene's fourth frame.
  EXPECT_THAT(app->log.Take(), ElementsAre("0:init", "0:draw", "0:move", "0:draw", "0:move", "0:draw",
                                          "0:move", "object:kill", "object:dtor", "0:dtor"));
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

// The window menu, the dialogs and the boxes are modal: the Esc that closes one is still held
// for the next frames, or tapped and let go at once, yet the main loop goes on; Esc pressed
// anew with nothing open ends it, also as a tap let go before the next frame.
TEST_F(AppMainTest, EscThatClosesAMenuDialogOrBoxLeavesTheGameRunning) {
  // From the bar's first item round to its last, the version item.
  const std::vector<int> kLeftEnter = {VK_LEFT, VK_RETURN};
  struct Case {
    const char* what;
    UINT command;               // sent as the menu would, 0: the menu opened with F10
    std::vector<int> menuKeys;  // worked in the menu before Esc
    bool tapped = false;        // every key let go as soon as it went down
  } cases[] = {
      {"window menu", 0, {}},
      {"menu to the version dialog", 0, kLeftEnter},
      {"version dialog", 40011, {}},
      {"sound dialog", 40025, {}},
      {"quit box", 40001, {}},
      {"back-to-title box", 40023, {}},
      {"window menu, tapped", 0, {}, true},
      {"menu to the version dialog, tapped", 0, kLeftEnter, true},
      {"quit box, tapped", 40001, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_hooks::ResetInput();
    app = std::make_unique<TestGameApp>();
    // A person's key: its state goes down and stays down, and the window hears it.
    auto press = [&c](int vk, int dik) {
      testing_hooks::InjectKey(dik, true);
      testing_hooks::SimulateKey(GetAppHWnd(), vk, true, false);
      if (!c.tapped) return;
      testing_hooks::InjectKey(dik, false);
      testing_hooks::SimulateKey(GetAppHWnd(), vk, false, false);
    };
    size_t menuKey = 0;
    int escapes = 0;
    testing_hooks::SetModalDriver([&] {
      if (menuKey < c.menuKeys.size()) {
        const int vk = c.menuKeys[menuKey++];
        press(vk, vk == VK_RETURN ? DIK_RETURN : DIK_LEFT);
        return true;
      }
      if (escapes++ > 0) return false;
      press(VK_ESCAPE, DIK_ESCAPE);
      return true;
    });
    testing_hooks::SetDialogInputSource([&](HWND, testing_hooks::DialogInput* next) {
      if (escapes++ > 0) return false;
      testing_hooks::InjectKey(DIK_ESCAPE, true);
      if (c.tapped) testing_hooks::InjectKey(DIK_ESCAPE, false);
      *next = {testing_hooks::DialogInput::kKey, 0, 0, 0, VK_ESCAPE};
      return true;
    });
    int lastFrame = 0;
    bool gameSawEscOrEnter = false;
    app->setUp = [&](StandInFactory& f) {
      f.scripts[0] = [&](StandInScene& s, int frame) {
        lastFrame = frame;
        CGameKey* key = s.m_lpAppMain->GetGameKey();
        gameSawEscOrEnter = gameSawEscOrEnter || key->IsJustPressed(0) || key->IsJustPressed(6);
        if (frame == 2) {
          if (c.command)
            ASSERT_TRUE(testing_hooks::ChooseMenuItem(GetAppHWnd(), c.command));
          else
            for (bool down : {true, false}) testing_hooks::SimulateKey(GetAppHWnd(), VK_F10, down, false);
        }
        if (frame == 5)
          for (int dik : {DIK_ESCAPE, DIK_RETURN, DIK_LEFT}) testing_hooks::InjectKey(dik, false);
        if (frame == 7) {
          testing_hooks::InjectKey(kDikEsc, true);
          if (c.tapped) testing_hooks::InjectKey(kDikEsc, false);
        }
        if (frame == 20) s.m_lpAppMain->GetApp()->RequestStop();
      };
    };
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(escapes, 1);  // Esc closed it, the person did not give up
    EXPECT_FALSE(gameSawEscOrEnter);
    // Esc alone is seen by the next turn's poll, before the eighth frame.
    EXPECT_EQ(lastFrame, 7);
    testing_hooks::SetModalDriver(nullptr);
    testing_hooks::SetDialogInputSource(nullptr);
  }
}

// A left press that closes the menu or a box (beside the menu, on the box's close box) is
// not a click in the game, even while the button is held and the pointer moves; the next
// click is.
TEST_F(AppMainTest, AClickThatClosesTheMenuOrABoxIsNotAClickInTheGame) {
  struct Case {
    const char* what;
    UINT command;  // 0: the menu opened with F10
  } cases[] = {{"window menu", 0}, {"quit box", 40001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_hooks::ResetInput();
    app = std::make_unique<TestGameApp>();
    int presses = 0;
    POINT at{400, 300};
    testing_hooks::SetModalDriver([&] {
      if (presses++ > 0) return false;
      RECT r;
      int w = 0, h = 0;
      // The game starts full screen: the picture is shown scaled on the desktop.
      if (testing_hooks::GetMessageBoxRect(testing_hooks::kMessageBoxCloseBox, &r) &&
          testing_hooks::GetShownWindow(GetAppHWnd(), &w, &h, nullptr)) {
        int x = r.left + 2, y = r.top + 2;
        input_sdl::LogicalToWindow(w, h, 640, 480, &x, &y);
        at = {x, y};
      }
      testing_hooks::InjectMouseEvent(GetAppHWnd(), 1, at.x, at.y, 1);
      return true;
    });
    std::vector<int> clickedAt;
    app->setUp = [&](StandInFactory& f) {
      f.scripts[0] = [&](StandInScene& s, int frame) {
        HWND h = GetAppHWnd();
        if (s.m_lpAppMain->GetGameMouse()->IsLPushed()) clickedAt.push_back(frame);
        if (frame == 3) {
          if (c.command)
            ASSERT_TRUE(testing_hooks::ChooseMenuItem(h, c.command));
          else
            for (bool down : {true, false}) testing_hooks::SimulateKey(h, VK_F10, down, false);
        }
        if (frame == 5) testing_hooks::InjectMouseEvent(h, 0, at.x + 20, at.y + 20, 0);
        if (frame == 6) testing_hooks::InjectMouseEvent(h, 2, at.x + 20, at.y + 20, 1);
        if (frame == 8) testing_hooks::InjectMouseEvent(h, 1, 300, 200, 1);
        if (frame == 9) testing_hooks::InjectMouseEvent(h, 2, 300, 200, 1);
        if (frame == 11) s.m_lpAppMain->GetApp()->RequestStop();
      };
    };
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clickedAt, std::vector<int>{9});
    testing_hooks::SetModalDriver(nullptr);
  }
}

TEST_F(AppMainTest, ClosingTheWindowEndsTheLoopAtTheNextPump) {
  app->setUp = [&](StandInFactory& f) {
    f.scripts[0] = [&](StandInScene& s, int frame) {
      if (frame == 2) PostMessageA(GetAppHWnd(), WM_CLOSE, 0, 0);
    };
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_THAT(app->log.Take(), ElementsAre("0:init", "0:draw", "0:move", "0:draw", "0:move", "0:dtor"));
}

TEST_F(AppMainTest, NoLogoSceneEndsTheGameAtOnce) {
  int made = 0;
  app->after = [&](TestAppMain& m) { made = m.factoriesMade; };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(made, 1);
}

TEST_F(AppMainTest, StartUpFailuresEndTheGameBodyBeforeAnyScene) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* logLine;  // UTF-8; null when nothing is logged
    bool box;
  };
  const Case cases[] = {
      {"no DirectDraw object", [] { testing_hooks::SetDirectDrawCreateFails(true); }, nullptr, true},
      {"no surfaces", [] { testing_hooks::SetCreateSurfaceFails(true); },
       "CAppMainで、PrimarySurfaceの作成に失敗", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing_hooks::ResetDisplay();
    std::vector<std::string> boxes;
    testing_hooks::SetMessageBoxHandler([&](HWND, const std::string& text, const std::string& caption, UINT) {
      boxes.push_back(caption + "|" + text);
      return IDOK;
    });
    k.arrange();
    app.reset();
    app = std::make_unique<TestGameApp>();
    int made = -1;
    app->after = [&](TestAppMain& m) { made = m.factoriesMade; };
    EXPECT_EQ(app->Run(), 0);
    testing_hooks::ResetDisplay();
    EXPECT_EQ(made, 0);
    if (k.box) {
      EXPECT_THAT(boxes, ElementsAre(std::string(SJ("DirectDrawが見つかりません")) + "|" +
                                     SJ("DirectDrawが見つからないの（：：）\nDirectX5以上をインストールしてくださいな。")));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    if (k.logLine) EXPECT_TRUE(ErrorLogHas(k.logLine));
  }
}

TEST_F(AppMainTest, HardwareDirectDrawIsLoggedAndTheGameGoesOn) {
  testing_hooks::SetDirectDrawInitializeFails(true, false);
  int frames = 0;
  app->setUp = [&](StandInFactory& f) {
    f.scripts[0] = [&](StandInScene& s, int) {
      ++frames;
      s.m_lpSceneControl->ExitScene();
    };
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(ErrorLogHas("CAppMainで、DirectDrawのエミュレーションに失敗"));
}

TEST_F(AppMainTest, MissingPointerPictureIsReportedAndEndsTheGameBody) {
  std::remove(dir.file("data/images/pointer.bmp").c_str());
  std::vector<std::string> lines;
  int made = -1;
  app->after = [&](TestAppMain& m) {
    made = m.factoriesMade;
    lines = DebugLines();
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(made, 0);
  const std::string expected = std::string(SJ("CAppMainで、data/images/pointer.bmpの読み込みに失敗しました。:")) ;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr(expected));
  EXPECT_THAT(ErrorLogText(), HasSubstr(expected));
}

}  // namespace
