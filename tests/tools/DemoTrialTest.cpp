// The demo trial played through the real game: main loop, scene controller, transitions,
// objects and interpreter on the data mkdemo writes, with keys and clicks injected as a
// player would give them, from the title through the trial and back to the title.
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "engine/text/CGUIButton.h"
#include "engine/text/CGUIMouseListener.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameMouse.h"
#include "game/app/CMyApplication.h"
#include "game/scenario/CMyScenarioQuery.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CSceneGame.h"
#include "game/scenes/CSceneTitle.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCourtRecordType.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectInterrogationStart.h"
#include "game/objects/CObjectMessageWindow.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/CObjectShake.h"
#include "game/objects/CObjectTestimonyStart.h"
#include "game/objects/CObjectThrust.h"
#include "game/objects/CObjectUnderTestimony.h"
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
#include "tests/support/TempDir.h"
#include "tests/support/Utf16.h"
#include "tests/tools/DemoPlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using demo_play::Centre;
using demo_play::FindObject;
using demo_play::Step;
using demo_play::Then;

// The sum of the colour differences of two frames inside r.
long Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, RECT r) {
  if (a.size() < 640u * 480u || b.size() < 640u * 480u) return 0;
  long sum = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      for (int shift : {0, 8, 16})
        sum += std::abs((int)((a[y * 640 + x] >> shift) & 255) - (int)((b[y * 640 + x] >> shift) & 255));
  return sum;
}

class DemoTrialTest : public demo_play::DemoPlayTest {
 protected:
  // The cream letters of the backgrounds' labels ("WITNESS STAND", "LOBBY").
  static bool Cream(uint32_t c) { return ((c >> 16) & 255) > 230 && ((c >> 8) & 255) > 230 && (c & 255) > 200; }
  // The witness's purple suit.
  static bool Suit(uint32_t c) {
    return std::abs((int)((c >> 16) & 255) - 150) < 24 && std::abs((int)((c >> 8) & 255) - 80) < 24 &&
           std::abs((int)(c & 255) - 130) < 24;
  }
  static bool Green(uint32_t c) { return ((c >> 8) & 255) > 200 && ((c >> 16) & 255) < 180 && (c & 255) < 180; }
  // The judge's white hair, unblended.
  static bool JudgeHair(uint32_t c) {
    for (int shift : {0, 8, 16})
      if (std::abs((int)((c >> shift) & 255) - 231) > 6) return false;
    return true;
  }
  // Pixels where keep holds both on the frame and on the later one: already in their place.
  template <class Keep>
  static int InPlace(const std::vector<uint32_t>& f, const std::vector<uint32_t>& later, RECT r, Keep keep) {
    int n = 0;
    if (f.size() < 640u * 480u || later.size() < 640u * 480u) return 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += keep(f[y * 640 + x]) && keep(later[y * 640 + x]) ? 1 : 0;
    return n;
  }
  // Above the name plate and the window.
  static constexpr RECT kUpper{0, 0, 640, 300};
  // The wipe was seen from its first frame past its half to its end, at least frames long.
  static void ExpectTheWholeWipeSeen(const demo_play::WipeFrames& wipe, int frames) {
    EXPECT_GE(wipe.frames, frames);
    ASSERT_FALSE(wipe.first.empty());
    ASSERT_FALSE(wipe.mid.empty());
    ASSERT_FALSE(wipe.whole.empty());
  }
  // The judge comes in on the wave that brings his background: whole in front of it at its
  // end, not yet in place half way through.
  static void ExpectTheJudgeCameInOnTheWave(const demo_play::WipeFrames& wipe) {
    const int judge = Count(wipe.whole, kUpper, JudgeHair);
    EXPECT_GT(judge, 5000);
    EXPECT_LT(InPlace(wipe.mid, wipe.whole, kUpper, JudgeHair), judge / 2);
  }
  int Bgm() { return app->GetAudioManager()->GetBGMLoader()->GetCurrent(); }
  int Voice() { return app->GetAudioManager()->GetVoiceLoader()->GetCurrent(); }

  // ---- what the player does ----
  Step ClickShake() {
    return [this]() {
      auto* shake = FindObject<CObjectShake>();
      if (!shake || !shake->IsShown() || shake->m_nSlideIn != 0 || !Ready() || !Typed()) return false;
      RECT r;
      shake->GetHitRect(&r);
      Click(Centre(r));
      return true;
    };
  }
  Step ClickThrust() {
    return [this]() {
      auto* thrust = FindObject<CObjectThrust>();
      if (!thrust || !thrust->IsShown() || thrust->m_nSlideIn != 0 || !Ready() || !Typed()) return false;
      RECT r;
      thrust->GetHitRect(&r);
      before = Frame();
      Click(Centre(r));
      return true;
    };
  }
  // Turns the open record with its page buttons until it shows the item of that picture.
  Step TurnToPicture(int picture) {
    return [this, picture]() {
      auto* court = FindObject<CObjectCourt>();
      CObjectCourtRecordList* list = Record();
      if (!court || !list || list->m_nSlideIn != 0 || list->m_nTurnOffset != 0) return false;
      if (CObjectCourtRecordList::GetPicture(list->GetList(), list->GetItem()) == picture) return true;
      Click(Centre(court::AnimRect(court->m_SubButtonAnim, court->m_nX - 56, court->m_nY)));
      wait = 20;
      return false;
    };
  }
  Step ClickPresent() {
    return [this]() {
      CObjectCourtRecordList* list = Record();
      auto* header = FindObject<CObjectCourtRecordType>();
      if (!list || !header || !list->m_bPresentMode || list->m_nSlideIn != 0 || list->m_nTurnOffset != 0) return false;
      presented = CObjectCourtRecordList::GetPicture(list->GetList(), list->GetItem());
      Click(Centre(header->GetButtonRect()));
      return true;
    };
  }

  // Both buttons are up and still: a player can click them on this page.
  bool ButtonsUp() {
    auto* shake = FindObject<CObjectShake>();
    auto* thrust = FindObject<CObjectThrust>();
    return shake && shake->IsShown() && shake->m_nSlideIn == 0 && thrust && thrust->IsShown() &&
           thrust->m_nSlideIn == 0;
  }
  // Reads on with the decide key until the buttons are up again on a page ready for input.
  Step ReadUntilButtonsUp() {
    return [this]() {
      if (!Ready() || !Typed()) return false;
      if (ButtonsUp()) return true;
      Press(DIK_Z);
      return false;
    };
  }
  // Presents the item of that picture with the thrust button.
  std::vector<Step> PresentPicture(int picture) {
    return {
        ClickThrust(),
        Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
        TurnToPicture(picture),
        ClickPresent(),
        Until([this]() { return Drawer() && Drawer()->m_nPageWait > 0; }),
    };
  }

  // The middle of the message window's hide button.
  POINT HidePoint() { return ButtonPoint(Drawer()->GetHideButton()); }
  // The middle of a message-window button.
  static POINT ButtonPoint(CRingPtr<CGUIMouseListener> listener) {
    int x = 0, y = 0, w = 0, h = 0;
    listener->GetXY(&x, &y);
    auto* button = dynamic_cast<CGUIButton*>(listener->GetButton().get());
    if (CFastPlane* plane = button ? button->GetPlane(false) : nullptr) plane->GetSize(&w, &h);
    return {x + w / 2, y + h / 2};
  }
  // The hide button clicked as a player does: the pointer rests on it first.
  std::vector<Step> ClickHide() {
    return {
        Do([this]() { Hover(HidePoint()); }),
        Do([this]() { Click(HidePoint()); }),
        Until([this]() { return !Drawer()->m_bShowScene; }),
        Do([this]() { wait = 3; }),
    };
  }
  // The picture view started with the hide button and left with a click at where() (the
  // decide key without where); hidden() looks at the picture view first. Done a few frames
  // after the scene is back.
  std::vector<Step> HideAndComeBack(std::function<POINT()> where, std::function<void()> hidden = nullptr) {
    std::vector<Step> steps = ClickHide();
    steps.push_back(Do([this, where, hidden]() {
      if (hidden) hidden();
      if (where) {
        Click(where());
      } else {
        Press(DIK_Z);
      }
    }));
    steps.push_back(Until([this]() { return Drawer()->m_bShowScene; }));
    steps.push_back(Do([this]() { wait = 3; }));
    return steps;
  }

  // The speaker's balloon: its page's lines are not broken further, and no standing character
  // lies under its letters (the balloon is translucent).
  void CheckBalloonText() {
    CObjectMessageWindow* window = nullptr;
    for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p))
      if (auto* w = dynamic_cast<CObjectMessageWindow*>(p); w && w->m_bAlive && w->IsVisible() && w->m_nType >= 0)
        window = w;
    ASSERT_NE(window, nullptr);
    const CTextDraw& text = *Drawer()->GetTextDraw();
    std::set<long> lines;
    for (const RECT& item : text.m_vItems) lines.insert(item.top);
    EXPECT_EQ(lines.size(), 2u);
    int w = 0, h = 0;
    Drawer()->GetTextDraw()->GetPlane()->GetSize(&w, &h);
    int columns = 0, rows = 0;
    window->GetTileCount(&columns, &rows);
    const int x0 = window->m_nX + (32 * columns - w) / 2, y0 = window->m_nY + (32 * rows - h) / 2;
    // The letters' cells, on the screen.
    RECT cells{x0 + w, y0 + h, x0, y0};
    for (const RECT& item : text.m_vItems) {
      cells.left = std::min<LONG>(cells.left, x0 + item.left);
      cells.top = std::min<LONG>(cells.top, y0 + item.top);
      cells.right = std::max<LONG>(cells.right, x0 + item.right);
      cells.bottom = std::max<LONG>(cells.bottom, y0 + item.bottom);
    }
    int under = 0;
    for (int slot = 0; slot < 3; ++slot) {
      const int n = Drawer()->GetStandChara(slot);
      CAbstractPlane* picture = n < 0 ? nullptr : Drawer()->GetStandCharaLoader()->GetPlane(n);
      if (!picture) continue;
      int pw = 0, ph = 0;
      picture->GetSize(&pw, &ph);
      const int left = n < 8 ? 640 - pw : n <= 16 ? 0 : 160 * (slot + 1) - pw / 2;
      for (int y = std::max<int>(cells.top, 0); y < std::min<int>(cells.bottom, ph); ++y)
        for (int x = std::max<int>(cells.left, left); x < std::min<int>(cells.right, left + pw); ++x)
          under += picture->GetPixelAlpha(x - left, y) != 0;
    }
    EXPECT_EQ(under, 0) << "letters from y " << cells.top << " to " << cells.bottom;
  }

  // From the title into the game scene; started notes the turn it came at.
  std::vector<Step> IntoTheGame(int& started) {
    std::vector<Step> steps = FromTheTitle();
    steps.push_back(Until([&started, this]() {
      if (Game()) started = game.turn;
      return Game() != nullptr;
    }));
    return steps;
  }
  // The title is back (back notes the turn), or more than turns have passed since started.
  bool TitleOrOutOfTurns(int started, int& back, int turns) {
    if (Title()) {
      back = game.turn;
      return true;
    }
    return game.turn - started > turns;
  }

  // The steps from the title into the interrogation's first statement; atTheChoice runs
  // while the lobby's choice is open, before the second of its three is picked.
  std::vector<Step> ToInterrogation(const std::vector<Step>& atTheChoice = {}) {
    std::vector<Step> steps = Then(ToTheLobbysChoice(), atTheChoice);
    const std::vector<Step> rest = {
        // The open choice holds the page against the decide key.
        Do([this]() { Press(DIK_Z); }),
        Do([this]() {
          EXPECT_TRUE(PageHas("（さて、どうしよう？）"));
          ClickTheSecondChoice();
        }),
        Until([this]() { return Drawer()->m_nSelectResult == 2 && PageHas("駅の近くの食堂") && Ready() && Typed(); }),
        // The wheel turned toward the player reads on, through the window's hooks.
        Do([this]() {
          SendMessageA(app->GetApp()->GetHWnd(), WM_MOUSEWHEEL, (WPARAM)(0xFF88u << 16), 0);
          EXPECT_TRUE(PageHas("鑑定書"));
        }),
        ReadUntil("東京地方裁判所"),
        Until([this]() { return Bgm() == -1; }),
        ReadUntil("証拠品として提出します"),
        Do([this]() { Press(DIK_Z); }),
        // The testimony opens with its banner and turns the page by itself; no name plate
        // stands over the empty window meanwhile.
        Until([this]() { return FindObject<CObjectTestimonyStart>() != nullptr; }),
        Do([this]() { EXPECT_EQ(Drawer()->GetNamePlate(), -1); }),
        ReadUntil("尋問をどうぞ"),
        Do([this]() { Press(DIK_Z); }),
        // The same for the cross-examination's banner, after the judge's page.
        Until([this]() { return FindObject<CObjectInterrogationStart>() != nullptr; }),
        Do([this]() { EXPECT_EQ(Drawer()->GetNamePlate(), -1); }),
        ReadUntil("OrderCursorStart"),
        Do([this]() {
          // The statement in the window: green text at its top line; the court's music.
          EXPECT_GT(Count(Frame(), RECT{44, 372, 584, 400}, Green), 150);
          EXPECT_EQ(Bgm(), 1);
        }),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
  }

  // From the interrogation's first statement: any item presented there is wrong; five of
  // them empty the gauge. The gauge's count after each is noted in gauge.
  std::vector<Step> FiveWrongItems(std::vector<int>* gauge) {
    std::vector<Step> script;
    for (int i = 0; i < 5; ++i) {
      const std::vector<Step> wrong = {
          ClickThrust(),
          Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
          ClickPresent(),
          Until([this]() { return Drawer() && Drawer()->m_nPageWait > 0; }),
          Until([this, gauge]() {
            if (!Drawer() || !Drawer()->m_lpSentiment) return false;
            if (!PageHas("DecSentiment") && !Drawer()->m_bGameOver) return false;
            gauge->push_back(Drawer()->m_lpSentiment->GetCount());
            return true;
          }),
      };
      script.insert(script.end(), wrong.begin(), wrong.end());
      if (i < 4) script.push_back(ReadUntil("わたしは九時十五分に"));
    }
    return script;
  }


  // The SHAKE and THRUST buttons' green face and its pale green border.
  static bool ButtonFace(uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return g >= r + 50 && g >= b + 40 && g < 180;
  }
  static bool ButtonBorder(uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return g > 230 && r > 190 && b > 190 && g >= r + 15 && g >= b + 15;
  }
  // The first and last pixels (right and bottom inclusive) of the button drawn in the frame
  // from x0 to x0 + 140, above the witness stand's label; left > right when there is none.
  static RECT DrawnButton(const std::vector<uint32_t>& f, int x0) {
    RECT r{640, 480, -1, -1};
    if (f.size() < 640u * 480u) return r;
    for (int y = 0; y < 66; ++y)
      for (int x = std::max(x0, 0); x < std::min(x0 + 140, 640); ++x)
        if (ButtonFace(f[y * 640 + x]) || ButtonBorder(f[y * 640 + x])) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x);
          r.bottom = std::max<LONG>(r.bottom, y);
        }
    return r;
  }
  CMyScenarioQuery* Query() { return Drawer() ? Drawer()->GetMyQuery() : nullptr; }
  bool Browsing() { return Drawer() && Drawer()->GetBackLog() && Drawer()->GetBackLog()->IsBrowsing(); }
  void WheelAway() { SendMessageA(app->GetApp()->GetHWnd(), WM_MOUSEWHEEL, (WPARAM)(0x0078u << 16), 0); }

  int presented = -1;
  std::vector<uint32_t> before;
};

TEST_F(DemoTrialTest, WonTrialFromTheTitleBackToTheTitle) {
  int cutInLight = 0;
  // The ending's wave from the witness stand to the court, read from its presented frames.
  demo_play::WipeFrames wipe;
  bool cried = false;
  watch = [&, this](int) {
    CMyScenarioDraw* d = Drawer();
    if (!d) return;
    cried = cried || PageHas("うわああっ");
    const demo_play::WipeFrames::Seen drawn = wipe.Note({cried && d->m_nBG == 0, d->m_BGFade.Get()});
    if (!drawn.on || !wipe.whole.empty()) return;
    const std::vector<uint32_t> f = Frame();
    wipe.Keep(drawn, f);
    // The witness who cried out left with the stand's last page.
    if (drawn.phase < 256) EXPECT_EQ(Count(f, RECT{0, 0, 640, 480}, Suit), 0) << "the wipe at phase " << drawn.phase;
  };
  std::vector<Step> script = ToInterrogation();
  const std::vector<Step> trial = {
      // The shake button, the gauge and the present button have come down at the top; the
      // witness stand's label below them is not covered.
      Until([this]() {
        auto* shake = FindObject<CObjectShake>();
        return shake && shake->IsShown() && shake->m_nSlideIn == 0;
      }),
      Do([this]() { EXPECT_GT(Count(Frame(), RECT{12, 68, 244, 90}, Cream), 800); }),
      // Shaking the first statement: the lawyer's wait cut-in, then his question.
      ClickShake(),
      Until([this]() { return FindObject<CObjectCutIn>() != nullptr; }),
      Do([this]() { wait = 12; }),
      Do([&, this]() { cutInLight = Count(Frame(), RECT{40, 40, 260, 220}, Light); }),
      ReadUntil("本当に"),
      ReadUntil("柱時計が鳴っていたんです"),
      // A wrong item at the second statement: the record opens, the earlier item goes.
      ClickThrust(),
      Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
      Do([this]() {
        // The open record changes most of the panel's place on screen.
        const std::vector<uint32_t> now = Frame();
        int changed = 0;
        for (int y = 110; y < 250; ++y)
          for (int x = 10; x < 380; ++x) changed += now[y * 640 + x] != before[y * 640 + x];
        EXPECT_GT(changed, 20000);
      }),
      TurnToPicture(1),
      ClickPresent(),
      ReadUntil("その証拠品はこの証言と関係ありません"),
      Do([this]() { EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 4); }),
      ReadUntil("わたしは九時十五分に"),
      // The statement cursor's forward arrow with the decide key in the same frame: one
      // statement on, not two.
      Until([this]() {
        auto* court = FindObject<CObjectCourt>();
        if (!court || (court->m_nOrderCursor != 1 && court->m_nOrderCursor != 3) || !Ready() || !Typed()) return false;
        Click(Centre(court::AnimRect(court->m_ArrowAnim[1], 604, 388)));
        testing_hooks::InjectKey(DIK_Z, true);
        keyDown = DIK_Z;
        return true;
      }),
      Until([this]() { return Ready() && !PageHas("わたしは九時十五分に"); }),
      Do([this]() {
        EXPECT_TRUE(PageHas("柱時計が鳴っていたんです"));
        EXPECT_FALSE(PageHas("だから"));
      }),
      ReadUntil("柱時計が鳴っていたんです"),
      // The right item, the stolen clock.
      ClickThrust(),
      Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
      TurnToPicture(2),
      ClickPresent(),
      ReadUntil("金時計"),
      Do([this]() {
        EXPECT_EQ(Voice(), 2);
        EXPECT_EQ(Bgm(), 3);
        EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 4);
      }),
      // The witness cries out at her stand: her figure (19) in the middle, nothing over it.
      ReadUntil("うわああっ"),
      Until([this]() { return Drawer()->IsFadeEnd(); }),
      Do([this]() {
        EXPECT_EQ(Drawer()->GetStandChara(1), 19);
        EXPECT_EQ(Drawer()->m_nFG, -1);
        EXPECT_GT(Count(Frame(), RECT{220, 260, 420, 340}, Suit), 2000);
      }),
      // The ending: a layer scrolls over the lobby, whose label stays where it is.
      ReadUntil("最初の審理は終わった"),
      Do([this]() { wait = 20; }),
      Do([this]() {
        before = Frame();
        wait = 3;
      }),
      Do([this]() {
        const std::vector<uint32_t> now = Frame();
        const RECT label{12, 9, 104, 33};
        EXPECT_GT(Count(now, label, Cream), 200);
        int moved = 0;
        for (int y = label.top; y < label.bottom; ++y)
          for (int x = label.left; x < label.right; ++x) moved += now[y * 640 + x] != before[y * 640 + x];
        EXPECT_EQ(moved, 0);
      }),
      ReadUntil("体験版はここまでです"),
      Do([this]() { Press(DIK_Z); }),
      Until([this]() { return Title(); }),
      Until([this]() { return !app->GetScreenTransition()->IsActive(); }),
      Do([this]() {
        EXPECT_EQ(app->GetScreenTransition()->GetTransitionNo(), 25);
        // The seen flag of the trial's game option; the title's music again.
        EXPECT_TRUE(app->m_bFlag[1]);
        EXPECT_EQ(Bgm(), 0);
      }),
  };
  script.insert(script.end(), trial.begin(), trial.end());
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_GT(cutInLight, 3000);
  EXPECT_EQ(presented, 2);
  EXPECT_EQ(game.Scenes(), (std::vector<int>{eScene_Logo, eScene_Game, eScene_Title}));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
  // What the wave replaces goes with it: it starts from the stand's own picture, nothing of
  // the judge yet, and ends on the court with the judge in front of it, nothing of the stand.
  // Half way the picture is neither. The court's "COURT" is shorter than "WITNESS STAND".
  const RECT standOnly{120, 68, 244, 90}, courtLabel{12, 68, 120, 90};
  // 16 frames at the ending's step of 16.
  ASSERT_NO_FATAL_FAILURE(ExpectTheWholeWipeSeen(wipe, 12));
  EXPECT_GT(Count(wipe.first, standOnly, Cream), 600);
  EXPECT_EQ(Count(wipe.first, kUpper, JudgeHair), 0);
  EXPECT_EQ(Count(wipe.whole, standOnly, Cream), 0);
  EXPECT_GT(Count(wipe.whole, courtLabel, Cream), 500);
  EXPECT_GT(Difference(wipe.mid, wipe.first, kUpper), 640L * 300 * 20);
  EXPECT_GT(Difference(wipe.mid, wipe.whole, kUpper), 640L * 300 * 20);
  ExpectTheJudgeCameInOnTheWave(wipe);
}

// The three statements of the cross-examination.
const char* const kStatements[] = {"わたしは九時十五分に", "そのとき、店の中の柱時計が鳴っていたんです",
                                   "だから、時刻はまちがいありません"};

// Every page a player can press or present on is a statement: whatever a click on SHAKE or
// THRUST leads to, the reading comes back to a statement with the buttons up. Two plays: a
// press on each statement and then the right item (won), and a wrong item on each statement
// until the gauge is empty (lost). Every page read on the way with the buttons up is noted.
struct ButtonsPlay {
  const char* name;
  bool shake;  // else present
};

void PrintTo(const ButtonsPlay& c, std::ostream* os) { *os << c.name; }

class ButtonsEverywhereTest : public DemoTrialTest, public ::testing::WithParamInterface<ButtonsPlay> {};

TEST_P(ButtonsEverywhereTest, EachClickOnAButtonComesBackToAStatementAndTheTrialEnds) {
  const ButtonsPlay& c = GetParam();
  // The markup of every page that was ready for input with a button up or coming down.
  std::set<std::string> buttonPages;
  watch = [&, this](int) {
    auto* shake = FindObject<CObjectShake>();
    auto* thrust = FindObject<CObjectThrust>();
    if (Ready() && Typed() && shake && thrust && (shake->IsShown() || thrust->IsShown()))
      buttonPages.insert(SjisToUtf8(Page()));
  };
  auto statementOnScreen = [this]() {
    int n = 0;
    for (const char* s : kStatements) n += PageHas(s);
    return n == 1;
  };
  std::vector<int> gauge;
  int backOnStatements = 0;
  std::vector<Step> script = ToInterrogation();
  // Statement 1, 2, 3, then (for the wrong items) 1 and 3 again: five wrong items.
  const std::vector<std::pair<int, int>> acts = c.shake ? std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}
                                                        : std::vector<std::pair<int, int>>{
                                                              {0, 1}, {1, 1}, {2, 1}, {0, 2}, {2, 2}};
  for (size_t i = 0; i < acts.size(); ++i) {
    const auto [statement, picture] = acts[i];
    script.push_back(ReadUntil(kStatements[statement]));
    script.push_back(Until([this]() { return ButtonsUp(); }));
    if (c.shake) {
      script.push_back(ClickShake());
      script.push_back(Until([this]() { return Drawer()->m_nPageWait > 0; }));
    } else {
      const std::vector<Step> present = PresentPicture(picture);
      script.insert(script.end(), present.begin(), present.end());
      script.push_back(Until([&, this]() {
        if (!PageHas("DecSentiment") && !Drawer()->m_bGameOver) return false;
        gauge.push_back(Drawer()->m_lpSentiment->GetCount());
        return true;
      }));
    }
    if (i + 1 == acts.size() && !c.shake) break;
    script.push_back(ReadUntilButtonsUp());
    script.push_back(Do([&, this]() {
      EXPECT_TRUE(statementOnScreen()) << SjisToUtf8(Page());
      ++backOnStatements;
    }));
  }
  if (c.shake) {
    // The judge's page between the rounds takes no button; the right item wins.
    script.push_back(ReadUntil("証言はここまでです"));
    script.push_back(ReadUntil(kStatements[1]));
    const std::vector<Step> win = PresentPicture(2);
    script.insert(script.end(), win.begin(), win.end());
    script.push_back(ReadUntil("うわああっ"));
    script.push_back(ReadUntil("体験版はここまでです"));
  } else {
    script.push_back(Until([this]() { return Drawer() && Drawer()->m_bGameOver; }));
    script.push_back(ReadUntil("ゲームオーバー"));
  }
  script.push_back(Do([this]() { Press(DIK_Z); }));
  script.push_back(Until([this]() { return Title(); }));
  EXPECT_TRUE(Play(script, 16000));
  EXPECT_EQ(backOnStatements, c.shake ? 3 : 4);
  if (!c.shake) EXPECT_EQ(gauge, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_FALSE(buttonPages.empty());
  for (const std::string& page : buttonPages) {
    int n = 0;
    for (const char* s : kStatements) n += page.find(s) != std::string::npos;
    EXPECT_EQ(n, 1) << "the buttons are up on a page that is no statement: " << page;
  }
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

INSTANTIATE_TEST_SUITE_P(Demo, ButtonsEverywhereTest,
                         ::testing::Values(ButtonsPlay{"PressedEverywhereThenWon", true},
                                           ButtonsPlay{"WrongItemsEverywhereThenLost", false}),
                         [](const ::testing::TestParamInfo<ButtonsPlay>& info) { return std::string(info.param.name); });

TEST_F(DemoTrialTest, ShakingTheLastStatementGetsAnAnswerAndTheButtonsComeBack) {
  std::vector<Step> script = ToInterrogation();
  const std::vector<Step> trial = {
      ReadUntil("だから、時刻はまちがいありません"),
      ClickShake(),
      ReadUntil("言い切れるのはなぜです"),
      ReadUntil("柱時計が鳴っていたんですから"),
      ReadUntil("証言はここまでです"),
      ReadUntil("わたしは九時十五分に"),
      Until([this]() {
        auto* shake = FindObject<CObjectShake>();
        auto* thrust = FindObject<CObjectThrust>();
        return shake && shake->IsShown() && shake->m_nSlideIn == 0 && thrust && thrust->IsShown();
      }),
  };
  script.insert(script.end(), trial.begin(), trial.end());
  EXPECT_TRUE(Play(script, 6000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, TheStatementAndTheSpeakerStayOnScreenThroughFullScreenAndBackToAWindow) {
  // The statement's green text and the bright letters of the speaker's name plate.
  const RECT text{44, 372, 584, 400}, plate{26, 322, 184, 346};
  auto bright = [](uint32_t c) { return ((c >> 16) & 255) + ((c >> 8) & 255) > 400; };
  int textBefore = 0, plateBefore = 0;
  std::vector<Step> script = ToInterrogation();
  const std::vector<Step> modes = {
      Do([&, this]() {
        textBefore = Count(Frame(), text, Green);
        plateBefore = Count(Frame(), plate, bright);
        ASSERT_GT(plateBefore, 50);
        EXPECT_TRUE(testing_hooks::ChooseMenuItem(app->GetApp()->GetHWnd(), 40004));
        wait = 5;
      }),
      Do([&, this]() {
        EXPECT_TRUE(app->GetFastDraw()->IsFullScreen());
        EXPECT_GT(Count(Frame(), text, Green), textBefore / 2);
        EXPECT_GT(Count(Frame(), plate, bright), plateBefore / 2);
        EXPECT_TRUE(testing_hooks::ChooseMenuItem(app->GetApp()->GetHWnd(), 40002));
        wait = 5;
      }),
      Do([&, this]() {
        EXPECT_FALSE(app->GetFastDraw()->IsFullScreen());
        EXPECT_GT(Count(Frame(), text, Green), textBefore / 2);
        EXPECT_GT(Count(Frame(), plate, bright), plateBefore / 2);
      }),
      // The next statement is drawn in the new mode as ever.
      ReadUntil("柱時計が鳴っていたんです"),
      Do([&, this]() { EXPECT_GT(Count(Frame(), text, Green), 150); }),
  };
  script.insert(script.end(), modes.begin(), modes.end());
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, TheBalloonsTextStaysOnScreenThroughFullScreenAndBackToAWindow) {
  // The dark letters inside the speaker's balloon in the lobby (its two lines, centred over
  // the middle slot).
  const RECT inside{120, 64, 520, 124};
  auto dark = [](uint32_t c) { return ((c >> 16) & 255) < 130 && ((c >> 8) & 255) < 110 && (c & 255) < 110; };
  int before = 0;
  const std::vector<Step> script = Then(FromTheTitle(), {
      ReadUntil("柱時計が鳴ったのを"),
      Do([this]() { CheckBalloonText(); }),
      Do([&, this]() {
        EXPECT_EQ(Drawer()->m_nInterfaceMode, 2);
        before = Count(Frame(), inside, dark);
        ASSERT_GT(before, 300);
        EXPECT_TRUE(testing_hooks::ChooseMenuItem(app->GetApp()->GetHWnd(), 40004));
        wait = 5;
      }),
      Do([&, this]() {
        EXPECT_TRUE(testing_hooks::ChooseMenuItem(app->GetApp()->GetHWnd(), 40002));
        wait = 5;
      }),
      Do([&, this]() {
        EXPECT_FALSE(app->GetFastDraw()->IsFullScreen());
        // Through a 16-bit screen the letters come back a little coarser.
        EXPECT_GT(Count(Frame(), inside, dark), before / 2);
      }),
  });
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// The court's opening pages as a player sees them: each speaker's face mark alone beside the
// window (the judge's goes when the prosecutor speaks), and the prosecutor's item box, once
// faded in, hides the courtroom's label whole.
TEST_F(DemoTrialTest, TheCourtsOpeningShowsTheSpeakersFaceAloneAndTheItemBoxHidesTheLabel) {
  // The face mark nearest the window's right edge.
  const RECT face{560, 248, 624, 312};
  std::vector<uint32_t> judge;
  const std::vector<Step> script = Then(ToTheLobbysChoice(), {
      Do([this]() { Click(Centre(FindObject<CObjectSelect>()->GetChoiceRect(2))); }),
      ReadUntil("審理を始めます"),
      Do([&, this]() {
        EXPECT_EQ(std::vector<int>(Drawer()->m_anFaceMark, Drawer()->m_anFaceMark + 3), (std::vector<int>{3, -1, -1}));
        judge = Frame();
      }),
      ReadUntil("検察側、準備完了"),
      Do([&, this]() {
        EXPECT_EQ(std::vector<int>(Drawer()->m_anFaceMark, Drawer()->m_anFaceMark + 3), (std::vector<int>{1, -1, -1}));
        // The judge's face is gone from its place: the prosecutor's stands there.
        EXPECT_GT(Difference(Frame(), judge, face), 64L * 64 * 30);
      }),
      ReadUntil("列車の切符"),
      Do([this]() { wait = 30; }),
      Do([this]() {
        // The box covers from (16, 16); no letter of the label shows beside or under it.
        const std::vector<uint32_t> f = Frame();
        EXPECT_EQ(Count(f, RECT{0, 56, 440, 100}, Cream), 0);
        EXPECT_GT(Count(f, RECT{16, 16, 416, 176}, [](uint32_t c) { return ((c >> 16) & 255) < 80; }), 500);
      }),
  });
  EXPECT_TRUE(Play(script, 4000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, SkipInTheCrossExaminationShowsEachPagesOwnSpeakerOnThePlate) {
  // The name plate of the full window, and the plates of the judge and of the witness as the
  // pages show them read by hand.
  const RECT plate{24, 306, 240, 352};
  std::vector<uint32_t> witness, judge;
  // Per frame in skip mode: the plate number of the page drawn, and the plate it looks like.
  std::vector<std::pair<int, int>> frames;
  int drawn[2] = {-2, -2};
  std::vector<Step> script = ToInterrogation();
  const std::vector<Step> skip = {
      Do([&, this]() {
        ASSERT_EQ(Drawer()->GetNamePlate(), 5);
        witness = Frame();
      }),
      ReadUntil("証言はここまでです"),
      Do([&, this]() {
        ASSERT_EQ(Drawer()->GetNamePlate(), 3);
        judge = Frame();
        ASSERT_GT(Difference(witness, judge, plate), 50000);
        // The pointer rests on SKIP before the click, as a player's does.
        Hover(ButtonPoint(Drawer()->GetSkipButton()));
      }),
      Do([this]() { Click(ButtonPoint(Drawer()->GetSkipButton())); }),
      // A page a frame through the statements, the judge's line and back.
      Until([&, this]() {
        // A turn runs before its frame is presented: the last frame presented drew the page
        // that was current two turns ago.
        const int page = drawn[0];
        drawn[0] = drawn[1];
        drawn[1] = Drawer()->GetNamePlate();
        if (page == 3 || page == 5) {
          const std::vector<uint32_t> shown = Frame();
          frames.emplace_back(page, Difference(shown, judge, plate) < Difference(shown, witness, plate) ? 3 : 5);
        }
        return frames.size() >= 24;
      }),
      Do([this]() {
        EXPECT_TRUE(Drawer()->IsSkip());
        Press(DIK_X);
      }),
      Until([this]() { return !Drawer()->IsSkip(); }),
  };
  script.insert(script.end(), skip.begin(), skip.end());
  EXPECT_TRUE(Play(script, 12000));
  int judgeFrames = 0;
  for (const auto& [page, looks] : frames) {
    EXPECT_EQ(looks, page);
    judgeFrames += page == 3;
  }
  EXPECT_GE(judgeFrames, 4);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, TheLobbysBalloonPagesShowTheBacklogAndSkipButtonsAtTheTopRight) {
  // Where the balloon layout puts them; their face is blue, darker while pressed, and SKIP's
  // turns orange while skip is on.
  const RECT log{548, 8, 588, 28}, skip{592, 8, 632, 28};
  auto blue = [](uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return b >= r + 40 && b >= g + 30;
  };
  auto orange = [](uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return r >= b + 60 && g >= b;
  };
  std::set<std::string> missing;
  auto look = [&, this](const char* when) {
    const std::vector<uint32_t> f = Frame();
    const int skipFace = std::max(Count(f, skip, blue), Count(f, skip, orange));
    if (Count(f, log, blue) < 300 || skipFace < 300) {
      missing.insert(std::string(when) + " log " + std::to_string(Count(f, log, blue)) + " skip " +
                     std::to_string(Count(f, skip, blue)) + "/" + std::to_string(Count(f, skip, orange)));
    }
  };
  int mode[2] = {-1, -1}, balloonFrames = 0;
  // SKIP clicked in the picture's top 20 rows, the band a full screen's menu bar covers when
  // it is pulled down: here the game runs in a window, no bar lies over the picture, and the
  // click is the button's.
  const POINT skipPoint{612, 14};
  bool pressed = false;
  const std::vector<Step> script = Then(FromTheTitle(), {
      ReadUntil("わたしは時計なんて盗んでいません"),
      Do([&]() { look("first page"); }),
      ReadUntil("もう一度聞かせてもらえますか"),
      Do([&]() { look("second page"); }),
      Do([&, this]() {
        Hover(skipPoint);
      }),
      // SKIP clicked there reads through the last balloon page to the choice, which stops it;
      // every frame on the way shows the two buttons.
      Until([&, this]() {
        // The last frame presented drew the page of two turns ago (the turn runs first).
        const int shownMode = mode[0];
        mode[0] = mode[1];
        mode[1] = Drawer()->m_nInterfaceMode;
        if (shownMode == 2) {
          ++balloonFrames;
          look("a frame after the press");
        }
        if (!pressed) {
          const POINT p = ToWindow(skipPoint);
          testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 0, p.x, p.y, 0);
          testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 1, p.x, p.y, 1);
          mouseDown = true;
          clickAt = p;
          pressed = true;
        }
        return PageHas("（さて、どうしよう？）") && !Drawer()->IsSkip();
      }),
  });
  EXPECT_TRUE(Play(script, 1500));
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  EXPECT_GE(balloonFrames, 3);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, AnItemPresentedWhileReadingBackIsJudgedAgainstTheStatement) {
  std::vector<Step> script = ToInterrogation();
  const std::vector<Step> trial = {
      Do([this]() {
        for (int i = 0; i < 2; ++i) SendMessageA(app->GetApp()->GetHWnd(), WM_MOUSEWHEEL, (WPARAM)(0x0078u << 16), 0);
        EXPECT_TRUE(Drawer()->m_lpBackLog && Drawer()->m_lpBackLog->IsBrowsing());
      }),
      ClickThrust(),
      Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
      ClickPresent(),
      ReadUntil("その証拠品はこの証言と関係ありません"),
      Do([this]() { EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 4); }),
      ReadUntil("わたしは九時十五分に"),
  };
  script.insert(script.end(), trial.begin(), trial.end());
  EXPECT_TRUE(Play(script, 4000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

TEST_F(DemoTrialTest, FiveWrongItemsLoseTheGaugeAndTheGameOverScenarioEndsAtTheTitle) {
  std::vector<int> gauge;
  std::vector<Step> script = Then(ToInterrogation(), FiveWrongItems(&gauge));
  const std::vector<Step> end = {
      Until([this]() { return Drawer() && Drawer()->m_bGameOver; }),
      ReadUntil("有罪"),
      Do([this]() { EXPECT_GT(Count(Frame(), RECT{44, 372, 584, 400}, Light), 100); }),
      ReadUntil("ゲームオーバー"),
      Do([this]() { Press(DIK_Z); }),
      Until([this]() { return Title(); }),
      Until([this]() { return !app->GetScreenTransition()->IsActive(); }),
  };
  script.insert(script.end(), end.begin(), end.end());
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_EQ(gauge, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(game.Scenes(), (std::vector<int>{eScene_Logo, eScene_Game, eScene_Title}));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// The game over wipes the witness stand away for the game-over picture with a wave that
// brings its rows in from the sides. What the wave replaces goes with it: from its first frame
// the witness, the testimony mark and the statement arrow are gone and the stand's own
// picture is what the wave covers; the judge comes in on the wave, not at once over the stand;
// at its end the game-over picture and the judge stand whole, and the last page shows the
// picture alone.
TEST_F(DemoTrialTest, TheGameOverWipeTakesTheCourtAwayAndBringsTheJudgeInWithIt) {
  auto markRed = [](uint32_t c) { return ((c >> 16) & 255) > 160 && ((c >> 8) & 255) < 70 && (c & 255) < 70; };
  auto arrowYellow = [](uint32_t c) { return ((c >> 16) & 255) > 230 && ((c >> 8) & 255) > 190 && (c & 255) < 110; };
  const RECT screen{0, 0, 640, 480};
  const RECT standLabel{12, 68, 244, 90};  // the stand's picture's own "WITNESS STAND"
  const RECT gameOverText{150, 40, 490, 95};
  demo_play::WipeFrames wipe;
  RECT mark{}, arrows[2]{};
  int markBefore = 0, arrowBefore = 0;
  watch = [&, this](int) {
    CMyScenarioDraw* d = Drawer();
    if (!d) return;
    const demo_play::WipeFrames::Seen drawn = wipe.Note({d->m_bGameOver, d->m_BGFade.Get()});
    const std::vector<uint32_t> f = Frame();
    if (!drawn.on) {
      auto* court = FindObject<CObjectCourt>();
      auto* label = FindObject<CObjectUnderTestimony>();
      if (!court || !label || f.empty()) return;
      // Where the pieces stand, and that they were on screen before the game over.
      mark = court::DrawnRect(label->m_MarkAnim, label->m_nX, label->m_nY);
      arrows[0] = court::DrawnRect(court->m_ArrowAnim[0], -4, 388);
      arrows[1] = court::DrawnRect(court->m_ArrowAnim[1], 604, 388);
      markBefore = std::max(markBefore, Count(f, mark, markRed));
      arrowBefore = std::max(arrowBefore, Count(f, arrows[1], arrowYellow));
      return;
    }
    wipe.Keep(drawn, f);
    if (drawn.phase < 256) {
      SCOPED_TRACE(::testing::Message() << "the wipe at phase " << drawn.phase);
      EXPECT_EQ(Count(f, mark, markRed), 0);
      EXPECT_EQ(Count(f, arrows[0], arrowYellow) + Count(f, arrows[1], arrowYellow), 0);
      EXPECT_EQ(Count(f, screen, Suit), 0);
    }
  };
  std::vector<int> gauge;
  std::vector<Step> script = Then(ToInterrogation(), FiveWrongItems(&gauge));
  int settle = 0;
  const std::vector<Step> end = {
      Until([this]() { return Drawer() && Drawer()->m_bGameOver; }),
      Until([&]() { return !wipe.whole.empty(); }),
      ReadUntil("ゲームオーバー"),
      // The judge has left the last page, and the frame read shows it.
      Until([&, this]() { return Drawer()->GetStandChara(1) == -1 || Drawer()->GetStandCharaFade(1) == 0 ? ++settle > 2 : false; }),
      Do([&, this]() {
        const std::vector<uint32_t> f = Frame();
        EXPECT_EQ(Count(f, kUpper, JudgeHair), 0);
        EXPECT_GT(Count(f, gameOverText, markRed), 1000);
        EXPECT_EQ(Count(f, standLabel, Cream), 0);
      }),
  };
  script.insert(script.end(), end.begin(), end.end());
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_EQ(gauge, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_GT(markBefore, 100);
  EXPECT_GT(arrowBefore, 20);
  // The wave runs 32 frames at the demo's step of 8.
  ASSERT_NO_FATAL_FAILURE(ExpectTheWholeWipeSeen(wipe, 24));
  // It starts from the stand's own picture, its label whole.
  EXPECT_GT(Count(wipe.first, standLabel, Cream), 800);
  // At its end: the game-over picture with the judge in front of it, nothing of the stand.
  EXPECT_GT(Count(wipe.whole, gameOverText, markRed), 1000);
  EXPECT_EQ(Count(wipe.whole, standLabel, Cream), 0);
  ExpectTheJudgeCameInOnTheWave(wipe);
  // Halfway, the judge's hair is on its way in on the wave.
  EXPECT_GT(Count(wipe.mid, kUpper, JudgeHair), 500);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// The hide button shows the picture alone; the next click or the decide key only brings the
// scene back, also where a choice row, a button or the open court record lies unseen: the
// choice stays open, no button is pressed, the record stays open on its page. The click
// after that acts as ever: it makes the choice, opens the record, closes it.
TEST_F(DemoTrialTest, HideWithTheRecordOpenComesBackOnAClickOrTheDecideKey) {
  const RECT panel{10, 110, 380, 250};
  const POINT away{20, 470};
  std::vector<uint32_t> shown;
  auto changed = [&]() {
    const std::vector<uint32_t> now = Frame();
    int n = 0;
    for (int y = panel.top; y < panel.bottom; ++y)
      for (int x = panel.left; x < panel.right; ++x) n += now[y * 640 + x] != shown[y * 640 + x];
    return n;
  };
  auto recordOpen = [this]() {
    CObjectCourtRecordList* list = Record();
    auto* header = FindObject<CObjectCourtRecordType>();
    return list && list->m_bPresentMode && list->m_nSlideIn == 0 && header && header->m_nSlideDown == 0;
  };
  auto append = [](std::vector<Step>& to, const std::vector<Step>& steps) {
    to.insert(to.end(), steps.begin(), steps.end());
  };

  // The lobby's choice: a click on the place of its first row makes no choice.
  int result = 0;
  std::vector<Step> atTheChoice = {Do([&, this]() { result = Drawer()->m_nSelectResult; })};
  append(atTheChoice, HideAndComeBack([]() { return Centre(FindObject<CObjectSelect>()->GetChoiceRect(0)); }));
  atTheChoice.push_back(Do([&, this]() {
    EXPECT_TRUE(FindObject<CObjectSelect>()->IsShown());
    EXPECT_EQ(Drawer()->m_nSelectResult, result);
    EXPECT_TRUE(PageHas("（さて、どうしよう？）"));
  }));
  std::vector<Step> script = ToInterrogation(atTheChoice);

  // The first statement: clicks on the places of the thrust, shake and court record buttons
  // and of the statement cursor's forward arrow press none of them.
  std::string statement;
  script.push_back(Until([&, this]() {
    statement = Page();
    return Ready() && Typed();
  }));
  const std::vector<std::pair<const char*, std::function<POINT()>>> buttons = {
      {"thrust",
       []() {
         RECT r;
         FindObject<CObjectThrust>()->GetHitRect(&r);
         return Centre(r);
       }},
      {"shake",
       []() {
         RECT r;
         FindObject<CObjectShake>()->GetHitRect(&r);
         return Centre(r);
       }},
      {"court record",
       []() {
         RECT r;
         FindObject<CObjectCourt>()->GetHitRect(&r);
         return Centre(r);
       }},
      {"forward arrow",
       []() { return Centre(court::AnimRect(FindObject<CObjectCourt>()->m_ArrowAnim[1], 604, 388)); }},
  };
  // SHAKE and THRUST as drawn: their green face's pixels inside their press rectangles.
  auto buttonFaces = [this]() {
    RECT shake, thrust;
    FindObject<CObjectShake>()->GetHitRect(&shake);
    FindObject<CObjectThrust>()->GetHitRect(&thrust);
    const std::vector<uint32_t> f = Frame();
    return std::make_pair(Count(f, shake, ButtonFace), Count(f, thrust, ButtonFace));
  };
  std::pair<int, int> faces;
  script.push_back(Do([&]() { faces = buttonFaces(); }));
  for (const auto& [name, where] : buttons) {
    script.push_back(Do([this, name = name, where = where]() {
      SCOPED_TRACE(name);
      const POINT p = where();
      EXPECT_TRUE(Game()->IsOverButton(p.x, p.y));
    }));
    // While the picture shows alone the buttons, which take no click then, are not drawn.
    append(script, HideAndComeBack(where, [&, name = name]() {
             SCOPED_TRACE(name);
             const auto hidden = buttonFaces();
             EXPECT_GT(faces.first, 1000);
             EXPECT_GT(faces.second, 1000);
             EXPECT_LT(hidden.first, faces.first / 20);
             EXPECT_LT(hidden.second, faces.second / 20);
           }));
    script.push_back(Do([&, this, name = name]() {
      SCOPED_TRACE(name);
      // Back with the scene.
      const auto back = buttonFaces();
      EXPECT_GT(back.first, faces.first * 9 / 10);
      EXPECT_GT(back.second, faces.second * 9 / 10);
      EXPECT_EQ(Record(), nullptr);
      EXPECT_EQ(FindObject<CObjectCutIn>(), nullptr);
      EXPECT_TRUE(Ready());
      EXPECT_EQ(Page(), statement);
      EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 5);
    }));
  }

  // The record opened for presenting: the click away, the decide key, and clicks on the
  // places of its page, its present button, its list switch (the court record button) and
  // its page-turn button leave it as it was.
  script.push_back(ClickThrust());
  script.push_back(Until(recordOpen));
  int item = -1;
  script.push_back(Do([&, this]() {
    shown = Frame();
    item = Record()->GetItem();
    EXPECT_FALSE(Drawer()->IsInputEnabled());
    // The click that brings the scene back lands on nothing else.
    CObjectCourtRecordList* list = Record();
    EXPECT_FALSE(court::IsInside(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY), away.x, away.y));
    EXPECT_FALSE(Game()->IsOverButton(away.x, away.y));
  }));
  const std::vector<std::pair<const char*, std::function<POINT()>>> inTheRecord = {
      {"away", [away]() { return away; }},
      {"key", nullptr},
      {"page",
       [this]() {
         CObjectCourtRecordList* list = Record();
         return Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY));
       }},
      {"present", []() { return Centre(FindObject<CObjectCourtRecordType>()->GetButtonRect()); }},
      {"list switch",
       []() {
         RECT r;
         FindObject<CObjectCourt>()->GetHitRect(&r);
         return Centre(r);
       }},
      {"page turn",
       []() {
         auto* court = FindObject<CObjectCourt>();
         return Centre(court::AnimRect(court->m_SubButtonAnim, court->m_nX - 56, court->m_nY));
       }},
  };
  for (const auto& [name, where] : inTheRecord) {
    append(script, HideAndComeBack(where, [&, name = name]() {
             SCOPED_TRACE(name);
             // The picture alone: the record's page is gone from the screen.
             EXPECT_GT(changed(), 20000);
             EXPECT_TRUE(recordOpen());
           }));
    script.push_back(Do([&, this, name = name]() {
      SCOPED_TRACE(name);
      EXPECT_TRUE(recordOpen());
      EXPECT_EQ(Record()->GetList(), 0);
      EXPECT_EQ(Record()->GetItem(), item);
      EXPECT_FALSE(Drawer()->IsInputEnabled());
      EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 5);
      EXPECT_LT(changed(), 2000);
    }));
  }
  append(script, {
                     Do([this]() {
                       CObjectCourtRecordList* list = Record();
                       Click(Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY)));
                     }),
                     Until([this]() { return !Record() && Ready(); }),
                     ReadUntil("柱時計が鳴っていたんです"),
                 });
  EXPECT_TRUE(Play(script, 6000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// No press turns a page whose text was never drawn. Across the testimony banner's own turn the
// player presses on every frame, the decide key and a click in turn, until the first
// statement stands whole; then a double tap, four frames apart, turns it and lands on the
// second statement while it waits for its first letter: the second shows whole and stays.
// Every page of the testimony is drawn whole before it is turned.
TEST_F(DemoTrialTest, NoPressAtAnyFrameTurnsAPageWhoseTextWasNeverDrawn) {
  const char* page = nullptr;
  std::string text;
  bool whole = false, watching = false, hammer = false, key = false;
  int items = 0, turned = 0, tapAt = -1;
  std::vector<std::string> unseen;
  auto click = [this]() {
    const POINT p = ToWindow({320, 200});
    MovePointer(p);
    testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 1, p.x, p.y, 1);
    mouseDown = true;
    clickAt = p;
  };
  watch = [&, this](int turn) {
    CMyScenarioDraw* d = Drawer();
    if (!watching || !d || !d->GetTextDraw()) return;
    // The state now is what the next turn draws before its input can turn anything.
    const char* now = d->GetTextDraw()->m_Source.m_lpCur;
    if (now != page) {
      if (page && items > 0 && !whole) unseen.push_back(text);
      ++turned;
      page = now;
      text = SjisToUtf8(Page());
      whole = false;
    }
    items = (int)d->GetTextDraw()->m_vItems.size();
    whole = whole || (Typed() && d->m_bShowScene && !d->IsWindowHeld());
    if (turn == tapAt) click();
    // Until the first statement stands whole: a press more would turn it.
    if (PageHas(kStatements[0]) && Typed()) hammer = false;
    if (!hammer) return;
    key = !key;
    if (key) {
      testing_hooks::InjectKey(DIK_Z, true);
      keyDown = DIK_Z;
    } else {
      click();
    }
  };
  const char* second = "そのとき、店の中の柱時計が鳴っていたんです";
  std::vector<Step> script = ToTheLobbysChoice();
  const std::vector<Step> rest = {
      Do([this]() { ClickTheSecondChoice(); }),
      ReadUntil("証拠品として提出します"),
      Do([&, this]() {
        watching = true;
        Press(DIK_Z);
      }),
      Until([this]() { return FindObject<CObjectTestimonyStart>() != nullptr; }),
      Do([&]() { hammer = true; }),
      Until([&]() { return !hammer; }),
      Do([this]() { wait = 6; }),
      // The double tap: the key turns the first statement, the click comes three frames later.
      Do([&, this]() {
        tapAt = game.turn + 3;
        Press(DIK_Z);
      }),
      Until([&, this]() { return game.turn > tapAt; }),
      Do([&, this]() {
        EXPECT_TRUE(PageHas(second));
        EXPECT_TRUE(Typed());
        wait = 10;
      }),
      Do([&, this]() { EXPECT_TRUE(PageHas(second)); }),
      ReadUntil("尋問をどうぞ"),
  };
  script.insert(script.end(), rest.begin(), rest.end());
  EXPECT_TRUE(Play(script, 6000));
  // The banner's page, both statements and the judge's.
  EXPECT_GE(turned, 4);
  EXPECT_TRUE(unseen.empty()) << ::testing::PrintToString(unseen);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// A menu of two after a menu of three offers two: its third row shows its frame but no text,
// and a click there chooses nothing; the next click on a row chooses as ever.
TEST_F(DemoTrialTest, AMenuOfTwoAfterAMenuOfThreeOffersTwo) {
  std::ofstream("data/scenario/taikenban.html", std::ios::binary) << Utf8ToSjis(
      "<html>\r\n<body>\r\n<BGMPLAY 2 0><BGCG 4 54 16><ChangeInterface 0><MesWindowOpen><NamePlate 0>\r\n"
      "（さて、どうしよう？）\r\n"
      "<AddSelectItem 1 \"時計について聞く\"><AddSelectItem 2 \"アリバイについて聞く\"><AddSelectItem 3 \"何も聞かない\">\r\n"
      "<HR>\r\n<if result == 2>\r\n二つ目を選んだ。\r\n<else>\r\nちがう。\r\n<endif>\r\n<HR>\r\n"
      "（もう一度聞く？）\r\n<AddSelectItem 1 \"聞く\"><AddSelectItem 2 \"聞かない\">\r\n<HR>\r\n"
      "<if result == 1>\r\n聞くことにした。\r\n<else>\r\nほかを選んだ。\r\n<endif>\r\n<HR>\r\n</body>\r\n</html>\r\n");
  // The choice's dark text, antialiased on its frame, in row i as the player sees it.
  auto textIn = [this](int i) {
    const RECT r = FindObject<CObjectSelect>()->GetChoiceRect(i);
    return Count(Frame(), RECT{r.left + 6, r.top + 6, r.right - 6, r.bottom - 6}, [](uint32_t c) {
      const int red = (c >> 16) & 255, blue = c & 255;
      return red < 200 && blue < red;
    });
  };
  auto still = []() {
    auto* select = FindObject<CObjectSelect>();
    return select && select->IsShown() && select->m_nShowDelay == 0;
  };
  std::vector<Step> script = FromTheTitle();
  const std::vector<Step> rest = {
      Until(still),
      Do([this]() { wait = 3; }),
      Do([&, this]() { EXPECT_GT(textIn(2), 50); }),
      Do([this]() { ClickTheSecondChoice(); }),
      ReadUntil("二つ目を選んだ"),
      Do([this]() { Press(DIK_Z); }),
      Until(still),
      Do([this]() { wait = 3; }),
      Do([&, this]() {
        EXPECT_GT(textIn(0), 50);
        EXPECT_GT(textIn(1), 50);
        EXPECT_LT(textIn(2), textIn(0) / 10);
        Click(Centre(FindObject<CObjectSelect>()->GetChoiceRect(2)));
        wait = 20;
      }),
      Do([&, this]() {
        EXPECT_TRUE(FindObject<CObjectSelect>()->IsShown());
        EXPECT_TRUE(PageHas("（もう一度聞く？）"));
        EXPECT_EQ(Drawer()->m_nSelectResult, 2);
        Click(Centre(FindObject<CObjectSelect>()->GetChoiceRect(0)));
      }),
      ReadUntil("聞くことにした"),
  };
  script.insert(script.end(), rest.begin(), rest.end());
  EXPECT_TRUE(Play(script, 3000));
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// The record opened for presenting and closed with a click on its page, held as a slow
// player holds it (past the input's return and a turn of the next mark): the record closes
// and the statement stays, with or without a look at an item's detail picture before. The
// next click reads on as ever.
TEST_F(DemoTrialTest, TheClickThatClosesTheRecordLeavesTheStatementWhereItWas) {
  for (const bool detail : {true, false}) {
    SCOPED_TRACE(detail ? "after DETAIL" : "without DETAIL");
    std::string statement;
    int held = 0, turnedAt = -1;
    auto recordOpen = [this]() {
      CObjectCourtRecordList* list = Record();
      return list && list->m_bPresentMode && list->m_nSlideIn == 0 && list->m_nTurnOffset == 0;
    };
    auto pagePoint = [this]() {
      CObjectCourtRecordList* list = Record();
      return Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY));
    };
    std::vector<Step> script = ToInterrogation();
    script.push_back(Until([&, this]() {
      statement = Page();
      return Ready() && Typed();
    }));
    script.push_back(ClickThrust());
    script.push_back(Until(recordOpen));
    if (detail) {
      const std::vector<Step> look = {
          TurnToPicture(1),
          Do([this]() {
            auto* court = FindObject<CObjectCourt>();
            Click(Centre(court::AnimRect(court->m_DetailAnim, court->m_nX - 228, court->m_nY)));
          }),
          Until([this]() { return FindObject<CObjectCourt>()->m_lpDetailPlane != nullptr; }),
          Do([this]() { wait = 30; }),
          // The picture covers the record: the click lands where its page lies.
          Do([&, this]() { Click(pagePoint()); }),
          Do([&, this]() {
            EXPECT_EQ(FindObject<CObjectCourt>()->m_lpDetailPlane, nullptr);
            EXPECT_TRUE(recordOpen());
            wait = 30;
          }),
      };
      script.insert(script.end(), look.begin(), look.end());
    }
    const std::vector<Step> close = {
        Do([&, this]() {
          clickAt = ToWindow(pagePoint());
          testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 0, clickAt.x, clickAt.y, 0);
          testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 1, clickAt.x, clickAt.y, 1);
        }),
        // Held for 50 turns: the input comes back after 10, the next mark turns within 32.
        Until([&, this]() {
          if (turnedAt < 0 && Page() != statement) turnedAt = held;
          if (++held < 50) return false;
          testing_hooks::InjectMouseEvent(app->GetApp()->GetHWnd(), 2, clickAt.x, clickAt.y, 1);
          return true;
        }),
        Until([this]() { return !Record() && Ready(); }),
        Do([&, this]() {
          EXPECT_EQ(turnedAt, -1) << "the page turned on turn " << turnedAt << " of the hold";
          EXPECT_EQ(Page(), statement);
          EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 5);
          Click({320, 300});
        }),
        Until([this]() { return Ready() && Typed(); }),
        Do([this]() { EXPECT_TRUE(PageHas("柱時計が鳴っていたんです")); }),
    };
    script.insert(script.end(), close.begin(), close.end());
    EXPECT_TRUE(Play(script, 4000));
    EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
  }
}


// A click on any edge row or column of a shown button presses it and leaves the statement
// where it was, in a window and in full screen; a click on its drop shadow presses nothing
// and turns nothing. The buttons are found in the presented frame by their colours.
TEST_F(DemoTrialTest, AClickOnAShownButtonsEdgePressesItAndNeverTurnsThePage) {
  struct Button {
    const char* name;
    int x;  // the object's place
    RECT drawn{0, 0, -1, -1};
  };
  Button buttons[] = {{"shake", 4}, {"thrust", 466}};
  auto hits = [](const Button& b, int x, int y) {
    return b.x == 4 ? FindObject<CObjectShake>()->HitTest(x, y) : FindObject<CObjectThrust>()->HitTest(x, y);
  };
  auto onStatement = [this]() {
    int n = 0;
    for (const char* s : kStatements) n += PageHas(s);
    return n == 1 && ButtonsUp() && Ready() && Typed();
  };
  std::string statement;
  int presses = 0;
  std::vector<Step> script = ToInterrogation();
  for (const bool full : {false, true}) {
    if (full) {
      script.push_back(Do([this]() {
        EXPECT_TRUE(testing_hooks::ChooseMenuItem(app->GetApp()->GetHWnd(), 40004));
        wait = 5;
      }));
      script.push_back(Do([this]() { ASSERT_TRUE(app->GetFastDraw()->IsFullScreen()); }));
    }
    for (Button& b : buttons) {
      script.push_back(Until(onStatement));
      script.push_back(Do([this]() { wait = 3; }));
      script.push_back(Do([&, this]() {
        SCOPED_TRACE(b.name);
        b.drawn = DrawnButton(Frame(), b.x - 8);
        RECT hit;
        if (b.x == 4) {
          FindObject<CObjectShake>()->GetHitRect(&hit);
        } else {
          FindObject<CObjectThrust>()->GetHitRect(&hit);
        }
        // The click test's rectangle is the button as the player sees it.
        EXPECT_EQ(b.drawn.left, hit.left);
        EXPECT_EQ(b.drawn.top, hit.top);
        EXPECT_EQ(b.drawn.right, hit.right - 1);
        EXPECT_EQ(b.drawn.bottom, hit.bottom - 1);
        // Every pixel of its edge rows and columns (the rounded corners' two pixels aside)
        // is the button's; its shadow's far edges are kept from the text, beyond them not.
        const RECT& d = b.drawn;
        int missed = 0;
        for (int x = d.left + 2; x <= d.right - 2; ++x)
          for (int y : {d.top, d.bottom}) missed += !(hits(b, x, y) && Game()->IsOverButton(x, y));
        for (int y = d.top + 2; y <= d.bottom - 2; ++y)
          for (int x : {d.left, d.right}) missed += !(hits(b, x, y) && Game()->IsOverButton(x, y));
        EXPECT_EQ(missed, 0);
        EXPECT_TRUE(Game()->IsOverButton(d.right + 8, d.top + 20));
        EXPECT_TRUE(Game()->IsOverButton(d.left + 20, d.bottom + 8));
        EXPECT_FALSE(hits(b, d.right + 8, d.top + 20));
        EXPECT_FALSE(Game()->IsOverButton(d.right + 10, d.top + 20));
        EXPECT_FALSE(Game()->IsOverButton(d.left + 20, d.bottom + 10));
      }));
      // One click on the middle of each edge, then two on the shadow's far edges.
      for (int edge = 0; edge < 6; ++edge) {
        auto point = [&b, edge]() -> POINT {
          const RECT& d = b.drawn;
          const POINT points[] = {{(d.left + d.right) / 2, d.top},    {d.left, (d.top + d.bottom) / 2},
                                  {(d.left + d.right) / 2, d.bottom}, {d.right, (d.top + d.bottom) / 2},
                                  {d.right + 8, d.top + 20},          {d.left + 20, d.bottom + 8}};
          return points[edge];
        };
        const bool pressing = edge < 4;
        script.push_back(Until(onStatement));
        script.push_back(Do([&, this, point]() {
          statement = Page();
          Click(point());
        }));
        // Until the press shows (the shake's wait, the thrust's record), or for 20 turns on
        // the shadow: the statement stays on screen meanwhile.
        script.push_back(Until([&, this, point, pressing, full, turns = 0]() mutable {
          const POINT p = point();
          SCOPED_TRACE(::testing::Message() << b.name << (full ? " full screen" : " window") << " at " << p.x << ","
                                            << p.y);
          if (Page() != statement) {
            ADD_FAILURE() << "the page turned to " << SjisToUtf8(Page());
            return true;
          }
          const bool pressed = b.x == 4 ? Drawer()->m_nPageWait > 0 && Query()->m_bShake : Record() != nullptr;
          if (!pressing) {
            EXPECT_FALSE(pressed);
            return ++turns >= 20;
          }
          EXPECT_LT(++turns, 30) << "no press";
          return pressed || turns >= 30;
        }));
        if (pressing) {
          script.push_back(Do([&]() { ++presses; }));
          if (b.x == 4) {
            script.push_back(ReadUntilButtonsUp());
          } else {
            script.push_back(Until([this]() { return Record() && Record()->m_nSlideIn == 0; }));
            script.push_back(Do([this]() {
              CObjectCourtRecordList* list = Record();
              Click(Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY)));
            }));
            script.push_back(Until([&, this]() { return !Record() && Ready(); }));
            script.push_back(Do([&, this]() { EXPECT_EQ(Page(), statement); }));
          }
        }
      }
    }
  }
  script.push_back(Do([this]() { EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 5); }));
  EXPECT_TRUE(Play(script, 12000));
  EXPECT_EQ(presses, 16);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// On a statement reached by reading on, the wheel shows the statement before; a click on
// SHAKE then closes the back log and presses the statement that was being read: the press's
// answer comes and the buttons are back on the statement after it. THRUST does the same:
// the record opens over that statement, whose text shows again, and the item is judged
// against it (the stolen clock, right for the second statement, is wrong for the third).
TEST_F(DemoTrialTest, APressWhileReadingBackPressesTheStatementBeingRead) {
  const RECT text{44, 372, 584, 400};
  std::vector<uint32_t> statement, readBack;
  auto wheelBack = [&, this]() {
    return std::vector<Step>{
        Until([this]() { return ButtonsUp() && Ready() && Typed(); }),
        Do([this]() { wait = 3; }),
        Do([&, this]() {
          statement = Frame();
          WheelAway();
          EXPECT_TRUE(Browsing());
          wait = 3;
        }),
        Do([&, this]() {
          readBack = Frame();
          // The statement before stands where this one stood.
          EXPECT_GT(Difference(readBack, statement, text), 100000L);
        }),
    };
  };
  std::vector<Step> script = ToInterrogation();
  script.push_back(ReadUntil(kStatements[1]));
  script = Then(script, wheelBack());
  script = Then(script, {
      ClickShake(),
      Until([this]() { return Drawer()->m_nPageWait > 0; }),
      Do([this]() {
        EXPECT_FALSE(Browsing());
        EXPECT_TRUE(Query()->m_bShake);
        EXPECT_TRUE(PageHas(kStatements[1]));
      }),
      // The prosecutor's answer to a press of the second statement, then the second
      // statement again with the buttons up.
      ReadUntil("同じ質問をくり返すのは"),
      ReadUntil(kStatements[1]),
      Until([this]() { return ButtonsUp(); }),
      ReadUntil(kStatements[2]),
  });
  script = Then(script, wheelBack());
  script = Then(script, {
      ClickThrust(),
      Until([this]() { return Record() && Record()->m_bPresentMode && Record()->m_nSlideIn == 0; }),
      Do([&, this]() {
        EXPECT_FALSE(Browsing());
        EXPECT_TRUE(PageHas(kStatements[2]));
        // The statement's text, not the one read back, beside the open record.
        EXPECT_LT(Difference(Frame(), statement, text), Difference(readBack, statement, text) / 10);
      }),
      TurnToPicture(2),
      ClickPresent(),
      ReadUntil("その証拠品はこの証言と関係ありません"),
      Do([this]() { EXPECT_EQ(Drawer()->m_lpSentiment->GetCount(), 4); }),
  });
  EXPECT_TRUE(Play(script, 6000));
  EXPECT_EQ(presented, 2);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// With SKIP on in the cross-examination the reading loops through the statements and the
// judge's page, a page a frame. Every frame that shows a statement shows both buttons whole
// in their place, and the judge's page none of them; the buttons stand still taking clicks
// on every statement, and a click on SHAKE presses the statement: the press's answer is read.
TEST_F(DemoTrialTest, UnderSkipTheButtonsAreInPlaceOnTheStatementsAndGoneOnTheJudgesPage) {
  const RECT text{44, 372, 584, 400};
  const RECT shakeFace{12, 12, 108, 60}, thrustFace{474, 12, 570, 60};
  int fullShake = 0, fullThrust = 0, statementFrames = 0, judgeFrames = 0, answers = 0;
  std::vector<std::string> wrong;
  std::vector<Step> script = ToInterrogation();
  script = Then(script, {
      Until([this]() { return ButtonsUp() && Ready() && Typed(); }),
      Do([this]() { wait = 3; }),
      Do([&, this]() {
        const std::vector<uint32_t> f = Frame();
        fullShake = Count(f, shakeFace, ButtonFace);
        fullThrust = Count(f, thrustFace, ButtonFace);
        ASSERT_GT(fullShake, 2000);
        ASSERT_GT(fullThrust, 2000);
        Hover(ButtonPoint(Drawer()->GetSkipButton()));
      }),
      Do([this]() { Click(ButtonPoint(Drawer()->GetSkipButton())); }),
      Until([this]() { return Drawer()->IsSkip(); }),
      Until([&, this]() {
        // The frame presented: a statement's green text or the judge's light one.
        const std::vector<uint32_t> f = Frame();
        const int green = Count(f, text, Green), light = Count(f, text, Light);
        const int shake = Count(f, shakeFace, ButtonFace), thrust = Count(f, thrustFace, ButtonFace);
        if (green > 150) {
          ++statementFrames;
          if (shake < fullShake * 9 / 10 || thrust < fullThrust * 9 / 10)
            wrong.push_back("statement with buttons " + std::to_string(shake) + "/" + std::to_string(thrust));
        } else if (green == 0 && light > 100) {
          ++judgeFrames;
          if (shake + thrust > 0)
            wrong.push_back("judge's page with buttons " + std::to_string(shake) + "/" + std::to_string(thrust));
        }
        // The page read now: the buttons stand where it puts them, still.
        const int y = PageHas("証言はここまでです") ? -76 : 4;
        auto still = [&](const char* name, const auto* b) {
          if (b->m_nSlideIn != 0 || b->m_nSlideOut != 0 || b->m_nY != y)
            wrong.push_back(std::string(name) + " at " + std::to_string(b->m_nY) + " for " + std::to_string(y));
        };
        still("shake", FindObject<CObjectShake>());
        still("thrust", FindObject<CObjectThrust>());
        return statementFrames >= 12 && judgeFrames >= 4;
      }),
      // SHAKE clicked while a statement is read: the click is taken.
      Until([this]() {
        if (PageHas("証言はここまでです") || !PageHas("<NamePlate 5>")) return false;
        RECT r;
        FindObject<CObjectShake>()->GetHitRect(&r);
        Click(Centre(r));
        return true;
      }),
      Until([this]() { return Drawer()->m_nPageWait > 0 && Query()->m_bShake; }),
      Until([&, this]() {
        answers += PageHas("本当に") || PageHas("くり返すのは") || PageHas("言い切れるのはなぜです");
        return answers > 0;
      }),
      Do([this]() {
        EXPECT_TRUE(Drawer()->IsSkip());
        Press(DIK_X);
      }),
      Until([this]() { return !Drawer()->IsSkip(); }),
  });
  EXPECT_TRUE(Play(script, 6000));
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  EXPECT_GT(answers, 0);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

}  // namespace

namespace {

// A damaged scenario in place of the demo's: its second page is broken, or with wholeFile
// the file is just secondPage.
struct DamagedScenario {
  const char* name;
  const char* secondPage;  // UTF-8
  const char* log;         // UTF-8, the one message the error log must hold
  bool wholeFile = false;
  // The file's encoding: the game's Shift-JIS, or UTF-16 of either byte order.
  enum Encoding { kShiftJis, kUtf16LittleWithMark, kUtf16BigWithoutMark } encoding = kShiftJis;
};

// The file's bytes for its UTF-8 text, in the scenario's encoding.
std::string Encoded(const DamagedScenario& c, const std::string& text) {
  if (c.encoding == DamagedScenario::kShiftJis) return Utf8ToSjis(text);
  return Utf8ToUtf16(text, c.encoding == DamagedScenario::kUtf16BigWithoutMark,
                     c.encoding == DamagedScenario::kUtf16LittleWithMark);
}

void PrintTo(const DamagedScenario& c, std::ostream* os) { *os << c.name; }

// A page of 20,000 characters, far more than a character plane holds.
const std::string kLongPage = [] {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "あ";
  return page;
}();

// Fifty colours opened on one line and never closed.
const std::string kFiftyFonts = [] {
  std::string tags;
  for (int i = 0; i < 50; ++i) tags += "<FONT color=\"#ff0000\">";
  return tags + "「先生、どうか助けてください！";
}();

// A jump to a label of 300 characters, and the first 64 of them, as its log line shows them.
const std::string kGotoLongLabel = "<Goto \"" + std::string(300, 'x') + "\">「先生、どうか助けてください！";
const std::string kGotoLongLabelLog = "CMyScenarioDraw::GotoLabelでdata/scenario/taikenban.htmlの6行目のGotoのラベル(" +
                                      std::string(64, 'x') + ")がない";

class BrokenScenarioTest : public DemoTrialTest, public ::testing::WithParamInterface<DamagedScenario> {};

TEST_P(BrokenScenarioTest, PlayedWithTheDecideKeyAndClicksItEndsAtTheTitleAndTheLogSaysWhere) {
  const DamagedScenario& c = GetParam();
  {
    std::ofstream f("data/scenario/taikenban.html", std::ios::binary);
    if (c.wholeFile) f << Encoded(c, c.secondPage);
    else f << Encoded(c, std::string("<html>\r\n<body>\r\n<BGMPLAY 2 0><BGCG 4 54 16><ChangeInterface 0><MesWindowOpen>"
                                "<NamePlate 0>\r\nここが地方裁判所のロビーか……。\r\n<HR>\r\n") +
                    c.secondPage + "\r\n<HR>\r\nそれでは行こう。\r\n<HR>\r\n</body>\r\n</html>\r\n");
  }
  int started = -1, back = -1;
  bool click = false;
  const std::vector<Step> script = Then(IntoTheGame(started), {
      // The player reads on with the decide key and clicks, in turn, until the title is back.
      Until([&, this]() {
        if (TitleOrOutOfTurns(started, back, 1800)) return true;
        click = !click;
        if (click) {
          Click({320, 300});
        } else {
          Press(DIK_Z);
        }
        return false;
      }),
  });
  EXPECT_TRUE(Play(script, 3000));
  ASSERT_GE(back, 0) << "no title within a minute";
  EXPECT_LE(back - started, 1800);
  // One line, once: the time it was written, then the message itself.
  const std::vector<std::string> lines = UnexpectedLogLines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  std::string message = lines[0];
  if (!message.empty() && message.back() == '\r') message.pop_back();
  const size_t from = message.find(" : ");
  ASSERT_NE(from, std::string::npos) << message;
  EXPECT_EQ(message.substr(from + 3), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, BrokenScenarioTest,
    ::testing::Values(
        DamagedScenario{"GotoToAMissingLabel", "<Goto \"nosuchlabel\">「先生、どうか助けてください！",
                        "CMyScenarioDraw::GotoLabelでdata/scenario/taikenban.htmlの6行目のGotoのラベル(nosuchlabel)がない"},
        // Named when the file is loaded, whether the condition holds or not.
        DamagedScenario{"UnclosedCondition", "<if result == 1>「先生、どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの6行目の条件に<endif>がない"},
        DamagedScenario{"UnclosedConditionThatHolds", "<if result != 1>「先生、どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの6行目の条件に<endif>がない"},
        DamagedScenario{"FiftyFontsOpenOnOneLine", kFiftyFonts.c_str(),
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの6行目の<FONT>がファイルの終わりまで"
                        "閉じられていない"},
        DamagedScenario{"ListArgumentThatIsNoNumber", "<AUTOPLAY 5,6,x>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目の<AUTOPLAY 5,6,x>の3番目が数でない"},
        // The layout cuts it; the window it overflows says nothing more.
        DamagedScenario{"PageOfTwentyThousandCharacters", kLongPage.c_str(),
                        "CTextDraw::LayoutPageでdata/scenario/taikenban.htmlの6行目からのページが大きすぎるので523x4096に"
                        "切り詰める(523x27720)"},
        DamagedScenario{"MisspeltTag", "<SEPLAI 3>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目の<SEPLAI 3>は知らないタグ"},
        DamagedScenario{"ItemTheRecordDoesNotHold", "<ThrustItem 99>「先生、どうか助けてください！",
                        "CMyScenarioDraw::ExecuteCommandでdata/scenario/taikenban.htmlの6行目のThrustItemの番号99が範囲外"},
        DamagedScenario{"GotoWithoutLabel", "<Goto>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目の<Goto>にラベルがない"},
        DamagedScenario{"PageTallerThanTheWindow",
                        "「先生、どうか助けてください！　わたしは何もしていないんです。あの晩は店を早く閉めて、"
                        "家でひとり時計の修理をしていました。誰も見ていませんが、本当なんです。信じてください！」",
                        "CScenarioDraw::OnDrawでdata/scenario/taikenban.htmlの6行目からのページがメッセージウィンドウに入りきらない"
                        "(下に36ピクセル)"},
        DamagedScenario{"NumberPastTheIntRange", "<NamePlate 4294967296>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目のNamePlateの1番目の数4294967296がintの範囲外"},
        // On the tag's second line; the courtroom's run of the tag does not name the int it
        // was held at.
        DamagedScenario{"NumberPastTheIntRangeOnTheTagsSecondLine", "<ThrustItem\r\n99999999999>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目のThrustItemの1番目の数99999999999がintの範囲外"},
        DamagedScenario{"NamePlatePastTheIntRangeOnTheTagsSecondLine", "<NamePlate\r\n4294967296>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目のNamePlateの1番目の数4294967296がintの範囲外"},
        // The repeat count of a mode held at INT_MIN, in the game's own sound path.
        DamagedScenario{"SoundModePastTheIntRange", "<SEPLAY 0 -99999999999 1>「先生、どうか助けてください！",
                        "CScenarioDraw::ReadNextPageでdata/scenario/taikenban.htmlの6行目のSEPLAYの2番目の数-99999999999がintの範囲外"},
        DamagedScenario{"ConditionOnAVariableNothingSets", "<if reslt == 1>「先生、どうか助けてください！<endif>",
                        "CTextDraw::GetCharでdata/scenario/taikenban.htmlの6行目の条件の変数(reslt)が定義されていない"},
        DamagedScenario{"StrayElse", "<else>「先生、どうか助けてください！",
                        "CTextDraw::GetCharでdata/scenario/taikenban.htmlの6行目の<else>に対応する<if>がない"},
        DamagedScenario{"LabelOnTwoPages", "<JUMPLABEL \"a\">「先生！<HR>\r\n<JUMPLABEL \"a\">どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの7行目のラベル(a)は前のページにもあり、"
                        "ジャンプは前のものに行く"},
        DamagedScenario{"EmptyFile", "", "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlにページがない", true},
        DamagedScenario{"TypeWriterSoundThatDoesNotExist", "<TypeWriter 99>「先生、どうか助けてください！",
                        "CScenarioDraw::ExecuteEngineCommandでdata/scenario/taikenban.htmlの6行目のTypeWriterの番号99が範囲外"},
        DamagedScenario{"FileOfTagsAlone", "<html>\r\n<body>\r\n</body>\r\n</html>\r\n",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlにページがない", true},
        // Its tags set a background and music, but nothing is ever shown over them.
        DamagedScenario{"FileOfTagsThatDoSomething",
                        "<html>\r\n<body>\r\n<BGMPLAY 2 0><BGCG 4 54 16><ChangeInterface 0><MesWindowOpen>\r\n<HR>\r\n"
                        "</body>\r\n</html>\r\n",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlにページがない", true},
        // The player never clicks the back arrow: the load names its label all the same.
        DamagedScenario{"BackArrowToAMissingLabel", "<OrderCursorBackLabel \"nosuchlabel\">「先生、どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの6行目のOrderCursorBackLabelのラベル"
                        "(nosuchlabel)がない"},
        DamagedScenario{"GotoToAMissingLabelOf300Characters", kGotoLongLabel.c_str(), kGotoLongLabelLog.c_str()},
        // Named at load with its own line, whichever branch runs.
        DamagedScenario{"SecondElseOfOneIf", "<if result == 1>「先生、<else>どうか\r\n<else>助けてください！<endif>",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlの7行目の<else>は同じ<if>の二つ目の<else>で、"
                        "<endif>まで読まれない"},
        DamagedScenario{"ChoiceClosedByAnotherNumber", "<Select 1>「先生、どうか助けてください！</Select 2>",
                        "CTextDraw::LayoutPageでdata/scenario/taikenban.htmlの6行目の<Select 1>が</Select 2>で閉じられている"},
        // The size it is held at makes the page too large; the number is the mistake.
        DamagedScenario{"FontSizePastTheIntRange", "<FONT size=\"99999999999\">「先生、どうか助けてください！</FONT>",
                        "CTextDraw::GetCharでdata/scenario/taikenban.htmlの6行目のFONT sizeの1番目の数99999999999がintの範囲外"},
        // The whole file in UTF-16, with its byte-order mark and without.
        DamagedScenario{"Utf16WithItsMark", "「先生、どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlがShift-JISでなくUTF-16で書かれている", false,
                        DamagedScenario::kUtf16LittleWithMark},
        DamagedScenario{"Utf16BigEndianWithoutMark", "「先生、どうか助けてください！",
                        "CScenarioDraw::LoadScenarioでdata/scenario/taikenban.htmlがShift-JISでなくUTF-16で書かれている", false,
                        DamagedScenario::kUtf16BigWithoutMark}),
    [](const ::testing::TestParamInfo<DamagedScenario>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A tag with ordinary numbers, "#" standing for the one number the case replaces.
struct NumberedTag {
  const char* name;
  const char* tag;  // UTF-8, a page's markup up to its text
  // Markup that a bad number makes a syntax error, which ends the scenario: each number then
  // needs a scenario of its own.
  bool endsTheScenario = false;
};

// Each end of the int range, and past each end (read as the nearest end).
const char* const kExtremeNumbers[] = {"2147483647", "-2147483648", "99999999999", "-99999999999"};
const char* const kExtremeNames[] = {"IntMax", "IntMin", "PastIntMax", "PastIntMin"};

const NumberedTag kNumberedTags[] = {
    {"BGCG_Picture", "<BGCG # 54 16>"},
    {"BGCG_Effect", "<BGCG 4 # 16>"},
    {"BGCG_Step", "<BGCG 4 54 #>"},
    {"FGCG_Picture", "<FGCG # 1 16>"},
    {"FGCG_Effect", "<FGCG 4 # 16>"},
    {"FGCG_Step", "<FGCG 4 1 #>"},
    {"LayerCG_Layer", "<LayerCG # 6 1 0 0 1>"},
    {"LayerCG_Picture", "<LayerCG 0 # 1 0 0 1>"},
    {"LayerCG_Effect", "<LayerCG 0 6 # 0 0 1>"},
    {"LayerCG_X", "<LayerCG 0 6 1 # 0 1>"},
    {"LayerCG_Y", "<LayerCG 0 6 1 0 # 1>"},
    {"LayerCG_Scroll", "<LayerCG 0 6 1 0 0 #>"},
    {"StandCharaIn_Chara", "<StandCharaIn # 0 1 16>"},
    {"StandCharaIn_Place", "<StandCharaIn 8 # 1 16>"},
    {"StandCharaIn_Effect", "<StandCharaIn 8 0 # 16>"},
    {"StandCharaIn_Step", "<StandCharaIn 8 0 1 #>"},
    {"StandCharaOut_Place", "<StandCharaIn 8 0><StandCharaOut # 1>"},
    {"StandCharaOut_Effect", "<StandCharaIn 8 0><StandCharaOut 0 #>"},
    {"NamePlate", "<NamePlate #>"},
    {"FaceMark_Slot", "<FaceMark # 0>"},
    {"FaceMark_Mark", "<FaceMark 0 #>"},
    {"SEPLAY_Sound", "<SEPLAY # 1 0>"},
    {"SEPLAY_Mode", "<SEPLAY 6 # 0>"},
    {"SEPLAY_Interval", "<SEPLAY 6 1 #>"},
    {"SESTOP", "<SEPLAY 6 1 0><SESTOP #>"},
    {"BGMPLAY_Music", "<BGMPLAY # 0>"},
    {"BGMPLAY_Loop", "<BGMPLAY 2 #>"},
    {"VOICEPLAY", "<VOICEPLAY #>"},
    // A page every 2147483647 frames would keep the game for a year: the ordinary number after
    // the extreme one is the one that stays.
    {"AUTOPLAY", "<AUTOPLAY # 30>"},
    {"DEMOPLAY", "<DEMOPLAY # 30>"},
    {"EFFECTON_Slot", "<EFFECTON # 2 0 60 2>"},
    {"EFFECTON_Kind", "<EFFECTON 0 # 0 60 2>"},
    {"EFFECTON_Start", "<EFFECTON 0 2 # 60 2>"},
    {"EFFECTON_End", "<EFFECTON 0 2 0 # 2>"},
    {"EFFECTON_Step", "<EFFECTON 0 2 0 60 #>"},
    {"EFFECTCHANGE_Slot", "<EFFECTON 0 2 0 60 2><EFFECTCHANGE # 60 0 4>"},
    {"EFFECTCHANGE_Start", "<EFFECTON 0 2 0 60 2><EFFECTCHANGE 0 # 0 4>"},
    {"EFFECTCHANGE_End", "<EFFECTON 0 2 0 60 2><EFFECTCHANGE 0 60 # 4>"},
    {"EFFECTCHANGE_Step", "<EFFECTON 0 2 0 60 2><EFFECTCHANGE 0 60 0 #>"},
    {"EFFECTOFF", "<EFFECTON 0 2 0 60 2><EFFECTOFF #>"},
    {"EFFECTBG_Slot", "<EFFECTON 1 7 255 0 8><EFFECTBG # 0>"},
    {"EFFECTBG_Picture", "<EFFECTON 1 7 255 0 8><EFFECTBG 1 #>"},
    {"GAMEOPTION_Option", "<GAMEOPTION # 1>"},
    {"GAMEOPTION_Value", "<GAMEOPTION 0 #>"},
    {"SetReadPosition", "<SetReadPosition #>"},
    {"TypeWriter", "<TypeWriter #>"},
    {"MesWindowLockOn", "<MesWindowLockOn #>"},
    {"MesWindowLockOff", "<MesWindowLockOff #>"},
    {"MesWindowType_Window", "<MesWindowType # 1>"},
    {"MesWindowType_Type", "<MesWindowType 0 #>"},
    {"ChangeInterface", "<ChangeInterface #>"},
    {"ThrustItem", "<ThrustItem #>"},
    {"AddItem", "<AddItem #>"},
    {"ProsecutorItemShow", "<ProsecutorItemShow #>"},
    {"AddSelectItem", "<AddSelectItem # \"聞く\"><AddSelectItem 2 \"聞かない\">"},
    {"FontSize", "<FONT size=\"#\">あ</FONT>", true},
    {"DataSlot", "<VDATA=\"#,1\">", true},
    {"DataValue", "<VDATA=\"0,#\">", true},
    {"IndentForBracket", "<IndentForBracket #>", true},
    {"Gaiji", "<GAIJI #>", true},
    {"ReplaceString", "<ReplaceString #>", true},
    {"Select", "<Select #>あ</Select 0>", true},
    {"SelectEnd", "<Select 0>あ</Select #>", true},
    {"IfQuery", "<if #>あ<endif>", true},
    {"IfVariable", "<if result == #>あ<endif>", true},
};

// A tag and the number it gets (an index of kExtremeNumbers), or every number, one a page.
struct ExtremeCase {
  NumberedTag tag;
  int number;  // -1: every number
};

void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.tag.name << " " << c.number; }

std::vector<ExtremeCase> ExtremeCases() {
  std::vector<ExtremeCase> cases;
  for (const NumberedTag& t : kNumberedTags) {
    if (!t.endsTheScenario) {
      cases.push_back({t, -1});
      continue;
    }
    for (int i = 0; i < (int)std::size(kExtremeNumbers); ++i) cases.push_back({t, i});
  }
  return cases;
}

// Every numeric argument of every tag, one at a time: the tag with that argument at an end of
// the int range or past it, on a page of its own after the first.
class ExtremeNumberTest : public DemoTrialTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P(ExtremeNumberTest, ThePagesArePlayedAndTheGameComesBackToTheTitle) {
  const ExtremeCase& c = GetParam();
  std::vector<int> numbers;
  for (int i = 0; i < (int)std::size(kExtremeNumbers); ++i)
    if (c.number < 0 || c.number == i) numbers.push_back(i);
  std::string pages;
  for (int i : numbers) {
    std::string tag = c.tag.tag;
    tag.replace(tag.find('#'), 1, kExtremeNumbers[i]);
    pages += tag + "第" + std::to_string(i) + "頁。\r\n<HR>\r\n";
  }
  {
    std::ofstream f("data/scenario/taikenban.html", std::ios::binary);
    f << Utf8ToSjis("<html>\r\n<body>\r\n<BGMPLAY 2 0><BGCG 4 54 16><ChangeInterface 0><MesWindowOpen>"
                    "<NamePlate 0>\r\nここが地方裁判所のロビーか……。\r\n<HR>\r\n" +
                    pages + "それでは行こう。\r\n<HR>\r\n</body>\r\n</html>\r\n");
  }
  int started = -1, back = -1, action = 0;
  std::set<int> seen;
  const std::vector<Step> script = Then(IntoTheGame(started), {
      // The player reads on with the decide key and clicks, in turn, and picks the second
      // choice where there is one, until the title is back.
      Until([&, this]() {
        for (int i : numbers)
          if (PageHas(("第" + std::to_string(i) + "頁").c_str())) seen.insert(i);
        if (TitleOrOutOfTurns(started, back, 3600)) return true;
        auto* select = FindObject<CObjectSelect>();
        if (select && select->IsShown() && action % 2 == 0) {
          Click(Centre(select->GetChoiceRect(1)));
        } else if (action % 2 == 0) {
          Click({320, 300});
        } else {
          Press(DIK_Z);
        }
        ++action;
        return false;
      }),
  });
  EXPECT_TRUE(Play(script, 6000));
  ASSERT_GE(back, 0) << "no title within two minutes";
  // Every page came in turn, but a page whose markup is in error: the scenario ends there.
  if (!c.tag.endsTheScenario) EXPECT_EQ(seen, std::set<int>(numbers.begin(), numbers.end()));
}

INSTANTIATE_TEST_SUITE_P(EveryArgument, ExtremeNumberTest, ::testing::ValuesIn(ExtremeCases()),
                         [](const ::testing::TestParamInfo<ExtremeCase>& info) {
                           const ExtremeCase& c = info.param;
                           return std::string(c.tag.name) + (c.number < 0 ? "" : std::string("_") + kExtremeNames[c.number]);
                         });

}  // namespace
