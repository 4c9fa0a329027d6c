/*
 * Runs the game's window hook inside a live application loop and checks its menu commands: screen
 * mode, the quit and back-to-title questions, the version dialog and the sound dialog. HookApp
 * builds the central object with a setting and a hook, puts the screen in a window and runs the
 * test's body. Command posts WM_COMMAND and pumps once, so the command has been carried out when
 * it returns. Message boxes and dialogs are answered by handlers set through testing_hooks, which
 * move controls and close the dialog while it is shown; the body then checks what the hook left in
 * the audio manager, the settings and the menu.
 */
#include "game/app/CMyWindowHook.h"

#include "engine/draw/CFastDraw.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameSetting.h"
#include "game/app/CMyApplication.h"
#include "game/app/GameResources.h"
#include "platform/dialog.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads an item's label by position into a 64-byte buffer and converts it from Shift JIS so it can
// be compared with the UTF-8 literals below.
std::string MenuText(HMENU menu, int pos) {
  char buf[64] = "";
  GetMenuStringA(menu, (UINT)pos, buf, sizeof(buf), MF_BYPOSITION);
  return SjisToUtf8(buf);
}

TEST(GameMenuTest, TheMenuResourceHoldsTheCommandsInOrder) {
  // The menu can only be loaded after the game's resources are registered.
  RegisterGameResources();
  HMENU menu = LoadMenuA(nullptr, IDR_MENU);
  ASSERT_NE(menu, nullptr);
  // Positions 0, 1 and 3 are the commands the later tests send (40001 quits, 40023 goes back to
  // the title, 40011 shows the version); position 2 is a submenu, so only its text is checked.
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(MenuText(menu, 0), "終了");
  EXPECT_EQ(GetMenuItemID(menu, 0), 40001u);
  EXPECT_EQ(MenuText(menu, 1), "タイトルに戻る");
  EXPECT_EQ(GetMenuItemID(menu, 1), 40023u);
  EXPECT_EQ(MenuText(menu, 2), "環境設定");
  EXPECT_EQ(MenuText(menu, 3), "バージョン");
  EXPECT_EQ(GetMenuItemID(menu, 3), 40011u);
  HMENU settings = GetSubMenu(menu, 2);
  ASSERT_EQ(GetMenuItemCount(settings), 2);
  EXPECT_EQ(MenuText(settings, 0), "画面モード");
  EXPECT_EQ(MenuText(settings, 1), "音源設定");
  EXPECT_EQ(GetMenuItemID(settings, 1), 40025u);
  // The screen submenu holds only the window (40002) and full-screen (40004) commands; the other
  // depth commands exist only as sent messages.
  HMENU screen = GetSubMenu(settings, 0);
  ASSERT_EQ(GetMenuItemCount(screen), 2);
  EXPECT_EQ(MenuText(screen, 0), "ウィンドウ");
  EXPECT_EQ(GetMenuItemID(screen, 0), 40002u);
  EXPECT_EQ(MenuText(screen, 1), "フルスクリーン");
  EXPECT_EQ(GetMenuItemID(screen, 1), 40004u);
  DestroyMenu(menu);
}

// The game's application with a body that sets up the central object and the screen in a
// window, then runs the test's steps instead of the game.
class HookApp : public CMyApplication {
 public:
  int Main() override {
    CAppMain appMain;
    // The central object is pointed at the running application before anything uses it.
    appMain.m_lpApp = CAppManager::GetApp();
    // Made here when the central object does not make them itself; they go before it.
    CGameSetting setting;
    if (!appMain.m_Setting) appMain.m_Setting.Reset(&setting, false);
    std::unique_ptr<CMyWindowHook> ownHook;
    hook = appMain.m_WindowHook.get();
    // A hook that the central object made is used as it is; otherwise one is made here and owned
    // by ownHook.
    if (!hook) {
      ownHook.reset(new CMyWindowHook(&appMain));
      hook = ownHook.get();
    }
    appMain.GetFastDraw()->SetDisplay(false, 640, 480, 16);
    if (body) body(appMain);
    return 0;
  }
  std::function<void(CAppMain&)> body;
  CMyWindowHook* hook = nullptr;
};

// A command as the menu (or a caller) sends it, carried out by the next pump; false when
// the pump saw the application asked to stop.
bool Command(CAppMain& app, UINT id) {
  PostMessageA(GetAppHWnd(), WM_COMMAND, id, 0);
  return app.GetApp()->PumpMessages();
}

class CMyWindowHookTest : public ::testing::Test {
 protected:
  // dir is declared before cwd, so it already exists when cwd is built from its path.
  CMyWindowHookTest() : cwd(dir.path()) {}
  void SetUp() override {
    testing_hooks::UseFakeClock(1000);
    testing_hooks::ResetDisplay();
    testing_hooks::ResetInput();
    testing_hooks::UseManualAudio(true);
  }
  void TearDown() override {
    // The handlers are cleared so that one test's answers to message boxes or dialogs cannot reach
    // the next test, and the real clock is restored.
    testing_hooks::SetMessageBoxHandler(nullptr);
    testing_hooks::SetDialogHandler(nullptr);
    testing_hooks::ResetDisplay();
    testing_hooks::UseRealClock();
  }
  // The screen-mode item that carries the check mark, 0 when none or more than one.
  static UINT CheckedScreenItem() {
    HMENU menu = GetMenu(GetAppHWnd());
    UINT found = 0;
    int count = 0;
    // Only these two ids are in the menu, so a depth without its own item, such as 24, leaves the
    // count at 0 and the result at 0.
    for (UINT id : {40002u, 40004u}) {
      if (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) {
        found = id;
        ++count;
      }
    }
    return count == 1 ? found : 0;
  }
  void Run(std::function<void(CAppMain&)> body) {
    app.body = std::move(body);
    // The body runs inside Main, so its expectations are checked while the application and its
    // window exist.
    EXPECT_EQ(app.Run(), 0);
  }

  TempDir dir;
  ScopedCwd cwd;
  HookApp app;
};

struct ScreenCase {
  const char* name;
  UINT command;
  std::vector<int> failing;  // depths the display cannot do
  bool fullScreen;
  int bpp;
  UINT checked;  // the menu item that shows it (only 40002 and 40004 are in the menu)
};

TEST_F(CMyWindowHookTest, ScreenModeCommandsTryDepthsUpwardThenAWindow) {
  // Each command picks a starting depth and tries the depths upward from it, falling back to a
  // window when all of them fail: 40003 starts at 8, 40004 at 16, 40006 at 24 and 40010 at 32.
  // With 16, 24 and 32 refused, 40004 has no depth left and ends in a window; with 32 refused,
  // 40010 has nothing above it, so it also ends in a window, reported as depth 0.
  const ScreenCase cases[] = {
      {"window", 40002, {}, false, 0, 40002},
      {"full screen", 40004, {}, true, 16, 40004},
      {"16 refused", 40004, {16}, true, 24, 0},
      {"16 to 32 refused", 40004, {16, 24, 32}, false, 0, 40002},
      {"8 refused", 40003, {8}, true, 16, 40004},
      {"32 refused", 40010, {32}, false, 0, 40002},
      {"24", 40006, {}, true, 24, 0},
  };
  Run([&](CAppMain& appMain) {
    CMyWindowHook* hook = app.hook;
    EXPECT_EQ(hook->GetScreenBpp(), 0);
    EXPECT_EQ(CheckedScreenItem(), 0u);  // nothing is checked before the first command
    for (const ScreenCase& c : cases) {
      // The previous case's refusals are cleared before this case's refusals are set.
      testing_hooks::ResetDisplay();
      for (int bpp : c.failing) testing_hooks::SetDisplayModeFails(bpp, true);
      // ASSERT_TRUE returns from the body on failure, so the remaining cases are skipped if a
      // command makes the pump stop.
      ASSERT_TRUE(Command(appMain, c.command)) << c.name;
      EXPECT_EQ(appMain.GetFastDraw()->IsFullScreen(), c.fullScreen) << c.name;
      EXPECT_EQ(hook->GetScreenBpp(), c.bpp) << c.name;
      EXPECT_EQ(CheckedScreenItem(), c.checked) << c.name;
      // Back to a window, as a person would through the menu.
      ASSERT_TRUE(testing_hooks::ChooseMenuItem(GetAppHWnd(), 40002));
      ASSERT_TRUE(appMain.GetApp()->PumpMessages());
      EXPECT_FALSE(appMain.GetFastDraw()->IsFullScreen()) << c.name;
      EXPECT_EQ(CheckedScreenItem(), 40002u) << c.name;
    }
  });
}

TEST_F(CMyWindowHookTest, OnlyCommandItemsOfTheMenuCanBeChosen) {
  Run([&](CAppMain&) {
    // ChooseMenuItem answers true only for a command item present in the menu, as 40004 is; 12345
    // matches nothing.
    EXPECT_TRUE(testing_hooks::ChooseMenuItem(GetAppHWnd(), 40004));
    EXPECT_FALSE(testing_hooks::ChooseMenuItem(GetAppHWnd(), 40003));  // accepted when sent only
    EXPECT_FALSE(testing_hooks::ChooseMenuItem(GetAppHWnd(), 12345));
  });
}

struct Question {
  std::string text, caption;
  UINT type;
};

TEST_F(CMyWindowHookTest, QuitAndBackToTitleAskFirstAndNoChangesNothing) {
  std::vector<Question> asked;
  int answer = IDNO;
  // Each question is recorded with its text and caption converted to UTF-8, and is answered with
  // the current value of answer.
  testing_hooks::SetMessageBoxHandler([&](HWND, const std::string& text, const std::string& caption, UINT type) {
    asked.push_back({SjisToUtf8(text), SjisToUtf8(caption), type});
    return answer;
  });
  Run([&](CAppMain& appMain) {
    // Quit answered No: the pump goes on and Command returns true.
    EXPECT_TRUE(Command(appMain, 40001));
    EXPECT_TRUE(Command(appMain, 40023));
    EXPECT_FALSE(appMain.m_bBackToTitle);
    answer = IDYES;
    EXPECT_TRUE(Command(appMain, 40023));
    EXPECT_TRUE(appMain.m_bBackToTitle);
    // Quit answered Yes: the pump sees the stop request and Command returns false.
    EXPECT_FALSE(Command(appMain, 40001));
  });
  // Four questions, one for each command, since each command asks before it acts.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].text, "本当に終了しますか？");
  EXPECT_EQ(asked[0].caption, "終了確認");
  EXPECT_EQ(asked[1].text, "タイトル画面に戻りますか？");
  EXPECT_EQ(asked[1].caption, "終了確認");
  // Every question offers Yes and No with the second button, No, as the default, and stays on top.
  for (const Question& q : asked) EXPECT_EQ(q.type, (UINT)(MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST));
}

TEST_F(CMyWindowHookTest, VersionDialogShowsTheVersionAndEndsByOkOrTheCloseBox) {
  std::vector<std::string> shown;
  bool useCloseBox = false;
  testing_hooks::SetDialogHandler([&](HWND dlg, int id) {
    // The version dialog has resource id 118 and shows the version in control 1022.
    EXPECT_EQ(id, 118);
    char text[16] = "";
    GetDlgItemTextA(dlg, 1022, text, sizeof(text));
    shown.push_back(text);
    if (useCloseBox)
      EXPECT_TRUE(testing_hooks::CloseDialog(dlg));
    else
      EXPECT_TRUE(testing_hooks::ClickDialogButton(dlg, IDOK));
    EXPECT_FALSE(testing_hooks::ClickDialogButton(dlg, IDOK));  // already ended
  });
  Run([&](CAppMain& appMain) {
    // The first round ends with OK and the second with the close box; the game keeps running after
    // both.
    EXPECT_TRUE(Command(appMain, 40011));
    useCloseBox = true;
    EXPECT_TRUE(Command(appMain, 40011));
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"1.01", "1.01"}));
}

// The sound dialog over a playing background music.
class SoundDialogTest : public CMyWindowHookTest {
 protected:
  void SetUp() override {
    CMyWindowHookTest::SetUp();
    // One wave file and a list that names it on two lines, so music numbers 0 and 1 and the voices
    // all have a sound to load.
    dir.write("a.wav", Wave16(Ramp(2 * 22050, 3), 2, 44100));
    dir.write("list.txt", "a.wav\r\na.wav\r\n");
  }
  // Runs the game with music 0 playing, opens the dialog with the given actions and then
  // calls check.
  void WithDialog(std::function<void(HWND)> actions, std::function<void(CAppMain&)> check,
                  std::function<void(CAppMain&)> before = nullptr) {
    // The handler captures actions by reference, so it is valid only while WithDialog is running;
    // TearDown clears it.
    testing_hooks::SetDialogHandler([&](HWND dlg, int id) {
      // Dialog 111 is the sound dialog, opened by command 40025.
      ASSERT_EQ(id, 111);
      actions(dlg);
    });
    Run([&](CAppMain& appMain) {
      CAudioManager* audio = appMain.GetAudioManager();
      audio->GetBGMLoader()->SetListFile("list.txt");
      audio->GetVoiceLoader()->SetListFile("list.txt");
      // The audio manager's music volume is taken from the setting, 9 by default, before the music
      // starts.
      audio->m_nBGMVolume = appMain.GetSetting()->m_nBGMVolume;
      if (before) before(appMain);
      audio->BGMPlay(0);
      // The dialog handler runs during this pump, so the dialog has been answered before check is
      // called.
      ASSERT_TRUE(Command(appMain, 40025));
      check(appMain);
    });
  }
  // The sound's level for a volume setting: 10 gives 0 and each step down lowers it by about 333,
  // so 9 gives -333, 4 gives -2000 and 0 gives -3333.
  static long MusicVolume(CAppMain& app) { return app.GetAudioManager()->GetBGMLoader()->GetSound(0)->GetVolume(); }
  static bool MusicPlays(CAppMain& app) { return app.GetAudioManager()->GetBGMLoader()->IsPlay(0); }
};

TEST_F(SoundDialogTest, ControlsStartFromTheSettings) {
  std::vector<std::string> drives;
  WithDialog(
      [&](HWND dlg) {
        const int count = (int)SendDlgItemMessageA(dlg, 1019, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
          char text[64] = "";
          SendDlgItemMessageA(dlg, 1019, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
          drives.push_back(SjisToUtf8(text));
        }
        // The drive list selects the entry at the setting's index, here 3 as set by before; index
        // 0 is the automatic entry, so index 3 is C:.
        EXPECT_EQ(SendDlgItemMessageA(dlg, 1019, CB_GETCURSEL, 0, 0), 3);
        for (int id : {1015, 1016, 1017}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), BST_CHECKED) << id;
        // The bars run from 0 to 10 in reverse, with position equal to 10 minus the volume: voice
        // 10 sits at 0, effects 6 at 4 and music 9 at 1.
        EXPECT_EQ(SendDlgItemMessageA(dlg, 1023, TBM_GETPOS, 0, 0), 0);  // voice 10
        EXPECT_EQ(SendDlgItemMessageA(dlg, 1024, TBM_GETPOS, 0, 0), 4);  // effects 6
        EXPECT_EQ(SendDlgItemMessageA(dlg, 1025, TBM_GETPOS, 0, 0), 1);  // music 9
        for (int id : {1023, 1024, 1025}) {
          EXPECT_EQ(SendDlgItemMessageA(dlg, id, TBM_GETRANGEMIN, 0, 0), 0);
          EXPECT_EQ(SendDlgItemMessageA(dlg, id, TBM_GETRANGEMAX, 0, 0), 10);
        }
        // Cancel leaves every setting as it was, so check has nothing to look at.
        testing_hooks::ClickDialogButton(dlg, IDCANCEL);
      },
      [](CAppMain&) {},
      [](CAppMain& app) {
        // Set before the dialog opens, so the test can see that the controls start from these
        // values.
        app.GetSetting()->m_nCDDADrive = 3;
        app.GetSetting()->m_nSEVolume = 6;
      });
  // The automatic entry followed by the 26 letters A: to Z:.
  ASSERT_EQ(drives.size(), 27u);
  EXPECT_EQ(drives[0], "<自動設定>");
  EXPECT_EQ(drives[1], "A:");
  EXPECT_EQ(drives[4], "D:");
  EXPECT_EQ(drives[26], "Z:HD ");  // the host's files show as a fixed drive without a name
}

TEST_F(SoundDialogTest, MovingTheMusicBarIsHeardAtOnceAndCancelPutsItBack) {
  std::vector<long> heard;
  // The dialog actions only receive the window, so before records the central object for them.
  CAppMain* game = nullptr;
  WithDialog(
      [&](HWND dlg) {
        testing_hooks::MoveDialogTrackBar(dlg, 1025, 6);  // volume 4
        heard.push_back(MusicVolume(*game));
        testing_hooks::MoveDialogTrackBar(dlg, 1025, 10);  // volume 0
        heard.push_back(MusicVolume(*game));
        // The close box acts as Cancel here.
        testing_hooks::CloseDialog(dlg);
      },
      [&](CAppMain& app) {
        // The level is back at -333, the level for 9; neither the audio manager nor the setting
        // took the moved value, and the music kept playing.
        EXPECT_EQ(MusicVolume(app), -333);
        EXPECT_EQ(app.GetAudioManager()->m_nBGMVolume, 9);
        EXPECT_EQ(app.GetSetting()->m_nBGMVolume, 9);
        EXPECT_TRUE(MusicPlays(app));
      },
      [&](CAppMain& app) { game = &app; });
  EXPECT_EQ(heard, (std::vector<long>{-2000, -3333}));
}

TEST_F(SoundDialogTest, OkTakesTheBarsAndBoxesIntoTheAudioManagerAndTheSettings) {
  WithDialog(
      [&](HWND dlg) {
        testing_hooks::MoveDialogTrackBar(dlg, 1023, 3);  // voice 7
        testing_hooks::MoveDialogTrackBar(dlg, 1024, 8);  // effects 2
        testing_hooks::MoveDialogTrackBar(dlg, 1025, 0);  // music 10
        testing_hooks::ClickDialogButton(dlg, 1015);      // voice off
        testing_hooks::ClickDialogButton(dlg, IDOK);
      },
      [&](CAppMain& app) {
        CAudioManager* audio = app.GetAudioManager();
        // Voice is switched off by its box, while its volume still takes the bar's 7.
        EXPECT_FALSE(audio->m_bVoice);
        EXPECT_EQ(audio->m_nVoiceVolume, 7);
        EXPECT_TRUE(audio->m_bSE);
        EXPECT_EQ(audio->m_nSEVolume, 2);
        EXPECT_EQ(audio->m_nBGMVolume, 10);
        EXPECT_EQ(audio->m_nBGMMode, 0);
        // Music volume 10 plays at level 0, the highest setting.
        EXPECT_EQ(MusicVolume(app), 0);
        EXPECT_TRUE(MusicPlays(app));
        CGameSetting* s = app.GetSetting();
        EXPECT_FALSE(s->m_bUseVoice);
        EXPECT_EQ(s->m_nVoiceVolume, 7);
        EXPECT_TRUE(s->m_bUseSE);
        EXPECT_EQ(s->m_nSEVolume, 2);
        EXPECT_EQ(s->m_nBGMVolume, 10);
        EXPECT_EQ(s->m_nBGMMode, 0);
      });
}

TEST_F(SoundDialogTest, UncheckingTheMusicStopsItAndCheckingAgainRestartsIt) {
  bool check = false;
  // The handler clicks box 1017 only when its state differs from check, then presses OK, so each
  // round leaves the music box in the wanted state.
  testing_hooks::SetDialogHandler([&](HWND dlg, int) {
    if (IsDlgButtonChecked(dlg, 1017) != (check ? BST_CHECKED : BST_UNCHECKED))
      testing_hooks::ClickDialogButton(dlg, 1017);
    testing_hooks::ClickDialogButton(dlg, IDOK);
  });
  Run([&](CAppMain& app) {
    CAudioManager* audio = app.GetAudioManager();
    audio->GetBGMLoader()->SetListFile("list.txt");
    audio->BGMPlay(1);
    ASSERT_TRUE(Command(app, 40025));
    // With the music box unchecked, the mode becomes 2 in both the audio manager and the setting,
    // and the music stops.
    EXPECT_EQ(audio->m_nBGMMode, 2);
    EXPECT_EQ(app.GetSetting()->m_nBGMMode, 2);
    EXPECT_FALSE(audio->GetBGMLoader()->IsPlay(1));
    check = true;
    ASSERT_TRUE(Command(app, 40025));
    // With the box checked again, the mode returns to 0 and the same music number plays again.
    EXPECT_EQ(audio->m_nBGMMode, 0);
    EXPECT_TRUE(audio->GetBGMLoader()->IsPlay(1));
  });
}

TEST_F(SoundDialogTest, ChangingOnlyTheDriveTouchesOnlyTheSettings) {
  WithDialog(
      [&](HWND dlg) {
        // Entry 5 is E:, after the automatic entry and A: to D:.
        EXPECT_TRUE(testing_hooks::SelectDialogListItem(dlg, 1019, 5));
        testing_hooks::ClickDialogButton(dlg, IDOK);
      },
      [&](CAppMain& app) {
        EXPECT_EQ(app.GetSetting()->m_nCDDADrive, 5);
        CAudioManager* audio = app.GetAudioManager();
        // The audio manager's drive, volume and music are left alone; only the setting records the
        // new index.
        EXPECT_EQ(audio->m_nCDDrive, 0);
        EXPECT_EQ(audio->m_nBGMVolume, 9);
        EXPECT_EQ(audio->m_nBGMMode, 0);
        EXPECT_TRUE(MusicPlays(app));
        EXPECT_EQ(MusicVolume(app), -333);
      });
}

// A checked box means music on: CD music stays CD music rather than being switched off.
TEST_F(SoundDialogTest, OkKeepsCdMusicWhileTheBoxStaysChecked) {
  // before puts the audio manager in mode 1 before the dialog opens, and OK with the box still
  // checked keeps mode 1 in both the audio manager and the setting.
  WithDialog([&](HWND dlg) { testing_hooks::ClickDialogButton(dlg, IDOK); },
             [&](CAppMain& app) {
               EXPECT_EQ(app.GetAudioManager()->m_nBGMMode, 1);
               EXPECT_EQ(app.GetSetting()->m_nBGMMode, 1);
             },
             [&](CAppMain& app) { app.GetAudioManager()->m_nBGMMode = 1; });
}

}  // namespace
