// The data mkdemo writes, once a test suite, and the demo game played on it through the real
// main loop, scene controller, transitions, objects and interpreter: test fixtures that run it
// with a player's script of keys and clicks, and what the player sees meanwhile.
#pragma once

#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CMyApplication.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CSceneGame.h"
#include "game/scenes/CSceneTitle.h"
#include "game/scenes/CScreenTransition.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/CourtSupport.h"
#include "platform/dinput.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "platform/testing_input.h"
#include "platform/testing_present.h"
#include "platform/winuser.h"
#include "tests/game/GameRunSupport.h"
#include "tests/support/DemoData.h"
#include "tests/support/PlayHooks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace demo_play {

// The real scenes; the start-up's logo is replaced by the title.
class DemoGame : public game_run::RecordingGame {
 public:
  DemoGame() { remap[eScene_Logo] = eScene_Title; }
};

template <class T>
T* FindObject() {
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    if (auto* t = dynamic_cast<T*>(p); t && t->m_bAlive) return t;
  }
  return nullptr;
}

inline POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// One step of the player's script: true once it is done.
using Step = std::function<bool()>;

// The steps of first, then those of more.
inline std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// A background wipe as the player sees it, from the frames the watch hook reads. The hook runs
// before its turn's present: the frame it reads was drawn a turn earlier, before that turn's
// move, and so shows the state noted two turns back.
class WipeFrames {
 public:
  struct Seen {
    bool on = false;  // the wipe's page has begun
    int phase = 0;    // the background's phase; 256 once it stands whole
  };
  // Notes this turn's state; gives back the state the frame read now shows.
  Seen Note(Seen now) {
    const Seen drawn = m_Noted[0];
    m_Noted[0] = m_Noted[1];
    m_Noted[1] = now;
    return drawn;
  }
  // Keeps the frame read now, which shows drawn, when the wipe shows on it.
  void Keep(Seen drawn, const std::vector<uint32_t>& frame) {
    if (!drawn.on || frame.size() < 640u * 480u) return;
    if (drawn.phase < 256) {
      ++frames;
      if (first.empty()) first = frame;
      if (mid.empty() && drawn.phase >= 128) mid = frame;
    } else if (whole.empty()) {
      whole = frame;
    }
  }

  // Its first frame, its first at half way or later, and the first after it.
  std::vector<uint32_t> first, mid, whole;
  int frames = 0;

 private:
  Seen m_Noted[2];
};

// The data folder is written once for a whole suite; each test works inside it.
class DemoFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir;
    s_made = WriteDemoData(s_dir->path());
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_made) << "mkdemo failed";
    cwd = std::make_unique<ScopedCwd>(s_dir->path());
  }
  void TearDown() override { cwd.reset(); }

  inline static TempDir* s_dir = nullptr;
  inline static bool s_made = false;
  std::unique_ptr<ScopedCwd> cwd;
};

class DemoPlayTest : public DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::remove(CErrorLog::kFileName);
    play_hooks::Start();
  }
  void TearDown() override {
    play_hooks::End();
    DemoFolderTest::TearDown();
  }

  // ---- what the player sees ----
  CSceneGame* Game() { return app ? dynamic_cast<CSceneGame*>(app->GetSceneControl()->GetScene()) : nullptr; }
  bool Title() { return app && dynamic_cast<CSceneTitle*>(app->GetSceneControl()->GetScene()) != nullptr; }
  CMyScenarioDraw* Drawer() { return Game() ? &Game()->GetScenarioDraw() : nullptr; }
  // The markup of the page on screen.
  std::string Page() {
    CMyScenarioDraw* d = Drawer();
    if (!d || !d->GetTextDraw()) return std::string();
    const CTextDraw& td = *d->GetTextDraw();
    if (!td.m_Source.m_lpCur || !td.m_Work.m_lpCur || td.m_Work.m_lpCur < td.m_Source.m_lpCur) return std::string();
    return std::string(td.m_Source.m_lpCur, td.m_Work.m_lpCur);
  }
  bool PageHas(const char* utf8) { return Page().find(SJ(utf8)) != std::string::npos; }
  bool Typed() {
    CMyScenarioDraw* d = Drawer();
    return d && d->GetTypeWriterPos() >= (int)d->GetTextDraw()->m_vItems.size();
  }
  // The interpreter takes the player's input now.
  bool Ready() {
    CMyScenarioDraw* d = Drawer();
    return d && d->m_nPageWait == 0 && d->IsInputEnabled() && d->m_bShowScene && !FindObject<CObjectCutIn>();
  }
  // The court record panel while it is open.
  CObjectCourtRecordList* Record() {
    auto* court = FindObject<CObjectCourt>();
    return court && court->m_nRecordState != 0 ? court->GetRecordList() : nullptr;
  }
  static std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels;
    testing_hooks::GetPresentedFrame(&pixels);
    return pixels;
  }
  template <class Keep>
  static int Count(const std::vector<uint32_t>& f, RECT r, Keep keep) {
    int n = 0;
    if (f.size() < 640u * 480u) return 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += keep(f[y * 640 + x]) ? 1 : 0;
    return n;
  }
  static bool Light(uint32_t c) { return ((c >> 16) & 255) > 230 && ((c >> 8) & 255) > 230 && (c & 255) > 230; }

  // ---- what the player does ----
  void Press(int dik) {
    testing_hooks::InjectKey(dik, true);
    keyDown = dik;
    wait = 3;
  }
  // A point of the 640 x 480 picture in the pixels of the window that shows it scaled.
  static POINT ToWindow(POINT p) {
    const testing_hooks::PresentInfo info = testing_hooks::GetPresentInfo();
    if (info.windowWidth <= 0 || info.windowHeight <= 0) return p;
    const double scale = std::min(info.windowWidth / 640.0, info.windowHeight / 480.0);
    const double ox = (info.windowWidth - 640 * scale) / 2, oy = (info.windowHeight - 480 * scale) / 2;
    return {(LONG)(ox + (p.x + 0.5) * scale), (LONG)(oy + (p.y + 0.5) * scale)};
  }
  // The pointer moves to a point of the window, no button down.
  void MovePointer(POINT window) { testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 0, window.x, window.y, 0); }
  // The button goes down at a point of the window; Play lets it up on the next turn.
  void PressButton(POINT window) {
    testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 1, window.x, window.y, 1);
    mouseDown = true;
    clickAt = window;
    wait = 4;
  }
  // A click at a point of the picture, the pointer moved there first.
  virtual void Click(POINT game) {
    const POINT p = ToWindow(game);
    MovePointer(p);
    PressButton(p);
  }
  // The pointer comes to rest on a point of the picture.
  void Hover(POINT game) {
    MovePointer(ToWindow(game));
    wait = 3;
  }
  // The second of the lobby's three choices.
  void ClickTheSecondChoice() {
    auto* select = FindObject<CObjectSelect>();
    Click({select->m_nX + 200, select->m_nY + 64 + 22});
  }

  // Reads on with the decide key until the page holds the text; closes a court record panel
  // that an added item opened.
  Step ReadUntil(const char* utf8) {
    return [this, utf8]() {
      CObjectCourtRecordList* list = Record();
      if (list && !list->m_bPresentMode && list->m_nSlideIn == 0 && list->m_nSlideOut == 0) {
        Click(Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY)));
        return false;
      }
      // On the page: wait for it to be typed out, so that no key turns it over.
      if (PageHas(utf8)) return Ready() && Typed();
      if (Ready() && !list) Press(DIK_Z);
      return false;
    };
  }
  // Waits until the condition holds.
  Step Until(std::function<bool()> f) { return f; }
  // Does something once.
  Step Do(std::function<void()> f) {
    return [f]() {
      f();
      return true;
    };
  }
  // The decide key on the title once it stands still.
  std::vector<Step> FromTheTitle() {
    return {
        Until([this]() { return Title() && !app->GetScreenTransition()->IsActive(); }),
        Do([this]() { Press(DIK_Z); }),
    };
  }
  // From the title to the lobby's choice, open and still.
  std::vector<Step> ToTheLobbysChoice() {
    std::vector<Step> steps = FromTheTitle();
    steps.push_back(ReadUntil("（さて、どうしよう？）"));
    steps.push_back(Until([this]() {
      auto* select = FindObject<CObjectSelect>();
      return select && select->IsShown() && select->m_nShowDelay == 0;
    }));
    return steps;
  }

  // Plays the game with the script; false when it ran out of turns.
  bool Play(std::vector<Step> script, int maxTurns) {
    size_t next = 0;
    bool finished = false;
    app = nullptr;
    game.each = [&](CAppMain& m, int turn) {
      app = &m;
      if (keyDown) {
        testing_hooks::InjectKey(keyDown, false);
        keyDown = 0;
      }
      if (mouseDown) {
        testing_hooks::InjectMouseEvent(m.GetApp()->GetHWnd(), 2, clickAt.x, clickAt.y, 1);
        mouseDown = false;
      }
      if (watch) watch(turn);
      if (wait > 0) {
        --wait;
      } else if (next < script.size()) {
        if (script[next]()) ++next;
      } else {
        finished = true;
        m.GetSceneControl()->ExitScene();
      }
      if (turn > maxTurns) m.GetSceneControl()->ExitScene();
    };
    game.Run();
    EXPECT_EQ(next, script.size()) << "stopped at step " << next << " in scene " << (game.made.empty() ? -1 : game.made.back().scene);
    return finished;
  }
  static std::string ErrorLog() {
    std::ifstream f(CErrorLog::kFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // Lines of the error log other than the missing audio plug-in's.
  static std::vector<std::string> UnexpectedLogLines() {
    std::vector<std::string> out;
    const std::string log = ErrorLog();
    size_t p = 0;
    while (p < log.size()) {
      size_t e = log.find('\n', p);
      if (e == std::string::npos) e = log.size();
      const std::string line = log.substr(p, e - p);
      if (!line.empty() && line.find("CAudioPlugin::InitPlugin") == std::string::npos) out.push_back(SjisToUtf8(line));
      p = e + 1;
    }
    return out;
  }

  DemoGame game;
  CAppMain* app = nullptr;
  int keyDown = 0;
  bool mouseDown = false;
  POINT clickAt{0, 0};
  int wait = 0;
  // Runs every turn before the script's step.
  std::function<void(int turn)> watch;
};

}  // namespace demo_play
