// The game's interpreter on its own: courtroom commands against recording stand-ins of the
// interface objects, label jumps, court events, choices, interface modes and the wheel.
#include "tests/engine/text/ScenarioDrawTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/WaveFixture.h"

#include "engine/foundation/CErrorLog.h"
#include "game/app/CAudioManager.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/effects/CMyEffectFactory.h"
#include "game/scenario/CMyScenarioQuery.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/CObjectNamePlate.h"
#include "game/objects/ObjectType.h"
#include "tests/engine/draw/ScopedDrawTarget.h"
#include "tests/engine/text/GUIButtonTestSupport.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

using Calls = std::vector<std::string>;

struct FakeWindow : IObjectMessageWindow {
  FakeWindow(Calls& c, int i) : calls(c), name("win" + std::to_string(i) + " ") {}
  void OnDraw() override {}
  void OnMove() override {}
  void SetTextObject(CRingPtr<CTextDraw> t) override { text = t; }
  void SetScenario(IScenarioInterpreter*) override {}
  void Lock(bool b) override { calls.push_back(name + "Lock " + std::to_string(b)); }
  void SetType(int t) override { calls.push_back(name + "SetType " + std::to_string(t)); }
  void SetMode(int m) override { calls.push_back(name + "SetMode " + std::to_string(m)); }
  void SetPos(int x, int y) override { calls.push_back(name + "SetPos " + std::to_string(x) + "," + std::to_string(y)); }
  void SetVisible(bool b) override { calls.push_back(name + "SetVisible " + std::to_string(b)); }
  bool IsVisible() override { return false; }
  Calls& calls;
  std::string name;
  CRingPtr<CTextDraw> text;
};

struct FakeCourt : IObjectCourt {
  explicit FakeCourt(Calls& c) : calls(c) {}
  void OnDraw() override {}
  void OnMove() override {}
  void SetVisible(bool) override {}
  bool IsVisible() override { return true; }
  void Show() override { calls.push_back("court Show"); }
  void Hide() override { calls.push_back("court Hide"); }
  void Command(int k, int n) override { calls.push_back("court Command " + std::to_string(k) + " " + std::to_string(n)); }
  void Wait(int w, int) override { calls.push_back("court Wait " + std::to_string(w)); }
  void Objection(int w, int) override { calls.push_back("court Objection " + std::to_string(w)); }
  void OrderCursor(int m) override { calls.push_back("court OrderCursor " + std::to_string(m)); }
  void OrderCursorBackLabel(std::string l) override { calls.push_back("court BackLabel " + l); }
  Calls& calls;
};

template <class I>
struct FakeButton : I {
  FakeButton(Calls& c, std::string n) : calls(c), name(std::move(n)) {}
  void OnDraw() override {}
  void OnMove() override {}
  void SetVisible(bool) override {}
  bool IsVisible() override { return shown; }
  void Show() override {
    shown = true;
    calls.push_back(name + " Show");
  }
  void Hide() override {
    shown = false;
    calls.push_back(name + " Hide");
  }
  bool IsShown() override { return shown; }
  Calls& calls;
  std::string name;
  bool shown = false;
};

struct FakeGauge : IObjectSentiment {
  explicit FakeGauge(Calls& c) : calls(c) {}
  void OnDraw() override {}
  void OnMove() override {}
  void SetVisible(bool) override {}
  bool IsVisible() override { return true; }
  void Show() override { calls.push_back("gauge Show"); }
  void Hide() override { calls.push_back("gauge Hide"); }
  void MarkIn() override { calls.push_back("gauge MarkIn"); }
  void MarkOut() override { calls.push_back("gauge MarkOut"); }
  bool IsShown() override { return true; }
  void Inc() override { ++count; }
  void Dec() override {
    --count;
    calls.push_back("gauge Dec");
  }
  int GetCount() override { return count; }
  Calls& calls;
  int count = 5;
};

struct FakeSelect : IObjectSelect {
  explicit FakeSelect(Calls& c) : calls(c) {}
  void OnDraw() override {}
  void OnMove() override {}
  void SetVisible(bool) override {}
  bool IsVisible() override { return shown; }
  void Start() override {
    shown = true;
    calls.push_back("select Start");
  }
  void Hide() override {
    shown = false;
    calls.push_back("select Hide");
  }
  bool IsShown() override { return shown; }
  void AddSelectItem(int i, std::string t) override { calls.push_back("select Add " + std::to_string(i) + " " + t); }
  Calls& calls;
  bool shown = false;
};

// The lines written to the error log since it was last removed, without their time.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < log.size()) {
    size_t e = log.find('\n', p);
    if (e == std::string::npos) e = log.size();
    std::string line = log.substr(p, e - p);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t at = line.find(" : ");
    if (!line.empty()) out.push_back(SjisToUtf8(at == std::string::npos ? line : line.substr(at + 3)));
    p = e + 1;
  }
  return out;
}

class MyScenarioDrawTest : public ::testing::Test {
 protected:
  MyScenarioDrawTest() : cwd(dir.path()) {
    d.SetTextDraw(CRingPtr<CTextDraw>(new PageTextDraw));
    query = new CMyScenarioQuery(false);
    d.SetQuery(CRingPtr<CScenarioQuery>(query));
    mouse = new TestMouse;
    d.SetMouse(CRingPtr<CFrameMouse>(mouse));
    keys = new CVirtualKeyTable;
    keys->AddDevice(&keyboard);
    keys->AddKey(5, &keyboard, 28);
    d.SetKeyInput(CRingPtr<CVirtualKeyTable>(keys));
  }
  // Every interface object; windows gives the number of message windows.
  void AddObjects(int windows = 3) {
    for (int i = 0; i < windows; ++i) {
      win.push_back(std::make_unique<FakeWindow>(calls, i));
      d.AddMessageWindow(i, win.back().get());
    }
    d.SetCourt(&court);
    d.SetShake(&shake);
    d.SetThrust(&thrust);
    d.SetSentiment(&gauge);
    d.SetSelect(&select);
  }
  // Sound lists whose sounds never load, and the game's screen effects.
  void AddSoundsAndEffects() {
    // Static: a loader keeps the list it is given, not a copy.
    static const LoadCacheEntry sounds[] = {{"none.wav", 0}, {"none.wav", 0}, {nullptr, 0}};
    auto* bgm = new CSoundLoader;
    auto* voice = new CSoundLoader;
    auto* se = new CSELoader;
    bgm->SetList(sounds);
    voice->SetList(sounds);
    se->SetList(sounds);
    d.SetBGMLoader(CRingPtr<CSoundLoader>(bgm));
    d.SetVoiceLoader(CRingPtr<CSoundLoader>(voice));
    d.SetSELoader(CRingPtr<CSELoader>(se));
    d.SetEffectFactory(CRingPtr<CScreenEffectFactory>(new CMyEffectFactory));
  }
  int Load(const std::string& markup) {
    dir.write("s.html", markup);
    return d.LoadScenario("s.html");
  }
  // A frame as the scene runs it: logic, then input.
  int Frame(int buttons = 0) {
    mouse->Step(10, 10, buttons);
    keys->Update();
    d.OnMove(&target);
    return d.OnInput();
  }
  // A left click: pressed in one frame, released in the next.
  int Click() {
    Frame(2);
    return Frame(0);
  }
  Calls Take() {
    Calls out;
    out.swap(calls);
    return out;
  }

  TempDir dir;
  ScopedCwd cwd;
  CMyScenarioDraw d;
  CMyScenarioQuery* query;
  TestMouse* mouse;
  FakeKeyDevice keyboard;
  CVirtualKeyTable* keys;
  DrawLogPlane target;
  Calls calls;
  std::vector<std::unique_ptr<FakeWindow>> win;
  FakeCourt court{calls};
  FakeButton<IObjectShake> shake{calls, "shake"};
  FakeButton<IObjectThrust> thrust{calls, "thrust"};
  FakeGauge gauge{calls};
  FakeSelect select{calls};
};

TEST_F(MyScenarioDrawTest, CommandsRunInPageOrderAndTheWalkStopsAtAnItemHide) {
  AddObjects();
  Load("<ShowThrust><showthrust><HideThrust><UunderTestimonyShow><ThrustItem 5><AddItem 2>"
       "<ProsecutorItemHide><ShowShake>a<HR>");
  EXPECT_THAT(Take(), ElementsAre("thrust Show", "gauge MarkOut", "thrust Show", "gauge MarkOut", "thrust Hide",
                                  "gauge MarkIn", "court Command 101 0", "court Command 1 2", "court Command 3 0"));
  EXPECT_EQ(query->m_nExpectedItem, 5);

  // Unreadable numbers, numbers out of range and missing texts are ignored: a choice out of
  // range opens no window, which would hold the page with nothing to click.
  Load("<MesWindowLockOn 3><MesWindowLockOn x><ChangeInterface 3><AddSelectItem 2>"
       "<AddSelectItem 4 \"four\"><OrderCursorBackLabel><OrderCursorBackLabel \"s1\">b<HR>");
  EXPECT_THAT(Take(), ElementsAre("court BackLabel s1"));
  EXPECT_FALSE(d.m_bSelect);
  EXPECT_EQ(d.m_nInterfaceMode, 0);
}

TEST_F(MyScenarioDrawTest, ButtonsAskedForWhileTheRecordIsOpenComeWhenItCloses) {
  AddObjects();
  Load("a<HR>");
  d.OnCourtEvent(0, 0);
  Take();
  Load("<ShowShake><ShowThrust>b<HR>");
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(shake.shown);
  EXPECT_FALSE(thrust.shown);
  d.OnCourtEvent(1, 0);
  EXPECT_THAT(Take(), ElementsAre("shake Show", "thrust Show", "gauge MarkOut"));

  // A hide while it is open wins over the show before it.
  d.OnCourtEvent(0, 0);
  Take();
  Load("<ShowShake><HideShake><HideThrust>c<HR>");
  d.OnCourtEvent(1, 0);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(shake.shown);
  EXPECT_FALSE(thrust.shown);
}

TEST_F(MyScenarioDrawTest, WindowTypeWithOneWindowOnlyMovesTheCurrentWindowAndMissingObjectsDoNothing) {
  win.push_back(std::make_unique<FakeWindow>(calls, 0));
  d.AddMessageWindow(0, win.back().get());
  Load("<MesWindowType 1 2><MesWindowLockOff 0><ShowCourtRecord><DecSentiment><LawyerObjection>a<HR>");
  EXPECT_THAT(Take(), ElementsAre("win0 Lock 0", "win0 SetVisible 0"));
  EXPECT_EQ(d.GetMessageWindowType(), 1);
  // No court object: the objection's wait still holds the page.
  EXPECT_EQ(d.m_nPageWait, 60);
  d.OnCourtEvent(2, 1);
  d.OnShake(0, 0);
  EXPECT_EQ(Frame(), 0);
}

TEST_F(MyScenarioDrawTest, GotoRunsThePageAfterTheLabelWithoutReplayingTheFirstPage) {
  AddObjects();
  Load("<GAMEOPTION 0 7>a<HR><GAMEOPTION 0 0><Goto \"L\"><ShowShake>b<HR><ShowSentiment>c<JUMPLABEL \"L\"><HR>"
       "<ShowCourtRecord>d<HR>");
  Take();
  EXPECT_EQ(d.NextMessage(), 0);
  EXPECT_THAT(Take(), ElementsAre("court Show"));
  EXPECT_EQ(d.m_anGameOption[0], 0);
}

// A jump leaves the pages before it out of the back log but keeps the page it lands on, so
// the page after that reads back to it; a jump made while the log is browsed reads the
// labelled page's follower as a page of its own.
TEST_F(MyScenarioDrawTest, AJumpKeepsThePageItLandsOnInTheBackLog) {
  AddObjects();
  Load("a<HR>b<HR><JUMPLABEL \"s1\"><HR><ShowShake>s<HR>t<HR><Goto \"s1\"><HR>");
  auto page = [this]() {
    const CTextDraw& td = *d.GetTextDraw();
    return std::string(td.m_Source.m_lpCur, td.m_Work.m_lpCur);
  };
  const WPARAM away = (WPARAM)(120u << 16);
  for (int i = 0; i < 5; ++i) d.NextMessage();
  ASSERT_EQ(page(), "<ShowShake>s<HR>");
  EXPECT_EQ(d.GetBackLog()->GetPageCount(), 1);
  EXPECT_FALSE(d.GetBackLog()->HasOlderPage());
  d.HookProc(nullptr, WM_MOUSEWHEEL, away, 0);
  EXPECT_FALSE(d.GetBackLog()->IsBrowsing());

  d.NextMessage();
  ASSERT_EQ(page(), "t<HR>");
  EXPECT_TRUE(d.GetBackLog()->HasOlderPage());
  d.HookProc(nullptr, WM_MOUSEWHEEL, away, 0);
  EXPECT_TRUE(d.GetBackLog()->IsBrowsing());
  EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 1u);

  // The court's back arrow jumps while the player reads back.
  Take();
  d.GotoLabel("s1");
  EXPECT_EQ(page(), "<ShowShake>s<HR>");
  EXPECT_FALSE(d.GetBackLog()->IsBrowsing());
  EXPECT_THAT(Take(), ElementsAre("shake Show"));
  EXPECT_EQ(d.GetBackLog()->GetPageCount(), 1);
}

TEST_F(MyScenarioDrawTest, ALabelPageThatJumpsToItselfIsStoppedWithALogLine) {
  AddObjects();
  std::remove("ErrorLog.txt");
  // The misspelt tag's page is read on every jump: it is still reported once.
  Load("a<HR><JUMPLABEL \"L\">b<HR>\r\n<SEPLAI 3><Goto \"L\">c<HR>");
  d.NextMessage();
  d.NextMessage();
  EXPECT_THAT(LogLines(dir.read("ErrorLog.txt")),
              ElementsAre("CScenarioDraw::ReadNextPageでs.htmlの2行目の<SEPLAI 3>は知らないタグ",
                          "CMyScenarioDraw::GotoLabelでs.htmlの2行目のGotoでラベル(L)へのジャンプが16回続いたので止めました"));
}

TEST_F(MyScenarioDrawTest, PresentedItemIsAnsweredOnTwoPagesThenForgotten) {
  AddObjects();
  thrust.shown = shake.shown = true;
  Load("<ThrustItem 5>s<HR><if 2><ShowCourtRecord><endif><if 3><HideCourtRecord><endif>"
       "<LawyerObjection>x<HR><if 2><AddItem 1><endif>y<HR><if 2><AddItem 9><endif>z<HR>");
  Take();
  d.OnCourtEvent(0, 0);
  EXPECT_FALSE(d.IsInputEnabled());
  d.OnCourtEvent(1, 0);
  d.OnCourtEvent(2, 5);
  EXPECT_THAT(Take(), ElementsAre("shake Hide", "thrust Hide", "gauge MarkIn", "shake Show", "thrust Show",
                                  "gauge MarkOut", "court Show", "court Objection 0", "shake Hide", "thrust Hide",
                                  "gauge MarkIn"));
  EXPECT_FALSE(d.m_bWindowOpen);
  for (int i = 0; i < 59; ++i) Frame();
  EXPECT_TRUE(Take().empty());
  Frame();
  EXPECT_THAT(Take(), ElementsAre("court Command 1 1"));
  EXPECT_TRUE(d.m_bWindowOpen);
  EXPECT_TRUE(d.IsInputEnabled());
  d.NextMessage();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(query->m_bPresented);
  EXPECT_EQ(query->m_nExpectedItem, -1);
  EXPECT_EQ(query->m_nPresentedItem, -1);
}

TEST_F(MyScenarioDrawTest, ShakeHoldsThePageSixtyFramesAndAPressDuringTheWaitIsIgnored) {
  AddObjects();
  shake.shown = true;
  Load("s<HR><if 1><ShowCourtRecord><endif>x<HR>");
  Take();
  d.OnShake(0, 0);
  d.OnShake(0, 0);
  EXPECT_THAT(Take(), ElementsAre("shake Hide", "thrust Hide", "gauge MarkIn"));
  // Clicks do not turn the held page.
  for (int i = 0; i < 29; ++i) Click();
  EXPECT_TRUE(Take().empty());
  Frame(0);
  Frame(0);
  EXPECT_THAT(Take(), ElementsAre("court Show"));
}

TEST_F(MyScenarioDrawTest, AnOpenChoiceHoldsThePageAndTheChosenNumberReachesTheMarkup) {
  AddObjects();
  Load("q<AddSelectItem 1 \"A\"><AddSelectItem 2 B><HR><if result == 2><ShowShake><endif>n<HR>");
  EXPECT_THAT(Take(), ElementsAre("select Add 0 A", "select Start", "select Add 1 B", "select Start"));
  for (int i = 0; i < 5; ++i) Click();
  // The wheel does not turn it either.
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, (WPARAM)(0xFF88u << 16), 0), 1);
  EXPECT_TRUE(Take().empty());
  Frame(2);
  d.SetSelectResult(2, 0);
  EXPECT_FALSE(select.shown);
  EXPECT_EQ(d.m_nSelectResult, 2);
  // The click that chose turns the page.
  EXPECT_EQ(d.OnInput(), 0);
  EXPECT_THAT(Take(), ElementsAre("select Hide", "shake Show"));
}

// The picture view (what the hide button's click starts) is left by the next left click or
// decide key also while an open court record shuts the input or a choice holds the page; that
// input only brings the scene back: the hold stays and no page turns.
TEST_F(MyScenarioDrawTest, ThePictureViewIsLeftWhileTheRecordOrAChoiceHoldsTheInput) {
  AddObjects();
  const struct {
    bool record, key;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record ? "record" : "choice") + (c.key ? ", key" : ", click"));
    Load(c.record ? "a<HR>b<HR>" : "q<AddSelectItem 1 A><HR>n<HR>");
    if (c.record) d.OnCourtEvent(0, 0);
    Frame();
    Take();
    d.TakePageTurned();
    d.m_bShowScene = false;
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(d.m_bShowScene);
    if (c.key) {
      keyboard.next[28] = true;
      EXPECT_EQ(Frame(), 0);
      keyboard.next[28] = false;
      Frame();
    } else {
      EXPECT_EQ(Frame(2), 0);
      Frame();
    }
    EXPECT_TRUE(d.m_bShowScene);
    EXPECT_FALSE(d.TakePageTurned());
    EXPECT_EQ(d.IsInputEnabled(), !c.record);
    EXPECT_EQ(select.shown, !c.record);
    // Released, the record gives the input back 10 frames later; the choice is made.
    if (c.record) {
      d.OnCourtEvent(1, 0);
      for (int i = 0; i < 10; ++i) Frame();
      EXPECT_TRUE(d.IsInputEnabled());
    } else {
      d.SetSelectResult(1, 0);
    }
    Take();
  }
}

// A press that shuts or ends a shut input (the record's page closing it, a cursor arrow) and
// is held on past the input's return turns no page; without the gate the same hold repeats as
// ever, and a fresh press after the gate arms it again.
TEST_F(MyScenarioDrawTest, APressHeldThroughTheShutInputDoesNotRepeat) {
  AddObjects();
  dir.write("next.txt", "#mes_next 0 0 16\r\n");
  ASSERT_EQ(d.SetConfigFile("next.txt"), 0);
  using Act = std::function<void(CMyScenarioDraw&)>;
  const struct {
    const char* name;
    Act before;   // frames before the press
    Act onPress;  // what the press does, between the objects' moves and the input
    bool turns;
  } cases[] = {
      {"record closed by the press", [](CMyScenarioDraw& s) { s.OnCourtEvent(0, 0); },
       [](CMyScenarioDraw& s) { s.OnCourtEvent(1, 0); }, false},
      {"cursor arrow", nullptr,
       [](CMyScenarioDraw& s) {
         s.SetInputEnabled(false);
         s.SetInputWait(5);
       },
       false},
      {"no gate", nullptr, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pages;
    for (int n = 0; n < 16; ++n) pages += "p" + std::to_string(n) + "<HR>";
    Load(pages);
    Frame();
    Frame();
    // A click turns a page and arms the repeat.
    Click();
    Frame();
    if (c.before) c.before(d);
    Frame();
    // Page turns by the held button after the frame it went down in.
    const char* page = d.GetTextDraw()->m_Source.m_lpCur;
    int repeats = 0;
    for (int i = 1; i <= 40; ++i) {
      mouse->Step(10, 10, 2);
      keys->Update();
      d.OnMove(&target);
      if (i == 1 && c.onPress) c.onPress(d);
      d.OnInput();
      if (d.GetTextDraw()->m_Source.m_lpCur == page) continue;
      page = d.GetTextDraw()->m_Source.m_lpCur;
      if (i == 1) EXPECT_FALSE(c.before || c.onPress) << "the press turned the page";
      else ++repeats;
    }
    EXPECT_EQ(repeats > 0, c.turns) << repeats;
    Frame();
    EXPECT_TRUE(d.IsInputEnabled());
    page = d.GetTextDraw()->m_Source.m_lpCur;
    Click();
    EXPECT_NE(d.GetTextDraw()->m_Source.m_lpCur, page);
  }
}

TEST_F(MyScenarioDrawTest, APageThatChangesTheInterfaceIsLaidOutInTheNewLayout) {
  AddObjects();
  dir.write("data/interface/layout/layout_define_full.txt", "#mes_width 600\r\n#mes_xy 20 300\r\n");
  dir.write("data/interface/layout/layout_define_window.txt", "#mes_width 100\r\n#mes_xy 40 16\r\n");
  dir.write("data/interface/layout/layout_define_hukidasi.txt", "#mes_width 300\r\n");
  d.SetConfigFile("data/interface/layout/layout_define_full.txt");
  Load("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<HR><ChangeInterface 1>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<HR>"
       "<ChangeInterface 2>b<HR>");
  auto widest = [this]() {
    long right = 0;
    for (const RECT& r : d.GetTextDraw()->m_vItems) right = std::max(right, (long)r.right);
    return right;
  };
  EXPECT_GT(widest(), 100);
  Take();
  d.NextMessage();
  EXPECT_LE(widest(), 100);
  EXPECT_THAT(Take(), ElementsAre("win0 SetVisible 0", "win1 SetVisible 0", "win2 SetVisible 0", "win0 SetPos 40,16",
                                  "win0 SetVisible 1", "win0 SetType 3", "win0 SetMode 0"));
  EXPECT_EQ(d.GetTextDraw()->m_Work.m_dwColor, 0xFFFFFFu);
  d.NextMessage();
  EXPECT_FALSE(d.m_bWindowOpen);
  EXPECT_EQ(d.GetTextDraw()->m_Work.m_dwColor, 0x23235Au);
  // In the balloon mode the standing characters pick the speaking window.
  d.SetMessageWindow(17, 2);
  EXPECT_EQ(d.GetMessageWindowType(), 2);
  Take();
  d.ClearMessageWindow(17, 2);
  EXPECT_EQ(d.GetMessageWindowType(), -1);
  EXPECT_THAT(Take(), ElementsAre("win2 SetVisible 0"));
}

// A game object that counts its draws.
class CountingObject : public CGameObject {
 public:
  void OnDraw() override { ++draws; }
  int draws = 0;
};

TEST_F(MyScenarioDrawTest, ObjectLayersAreDrawnOnceAFrameAlsoWithTheDrawersWindowClosed) {
  CountingObject object;
  object.m_nLayer = 2;
  object.m_nState = CGameObject::eState_Active;
  object.m_bMoved = true;
  object.CSpriteDrawable::SetVisible(true);
  Load("a<HR>");
  d.OnDraw(&target);
  EXPECT_EQ(object.draws, 1);
  // The balloon mode closes the drawer's own window: the balloons still show.
  d.m_bWindowOpen = false;
  d.OnDraw(&target);
  EXPECT_EQ(object.draws, 2);
  d.m_bShowScene = false;
  d.OnDraw(&target);
  EXPECT_EQ(object.draws, 2);
}

// A frame as the game-play scene runs it: the drawing with the objects, then the objects'
// logic, then input.
class SceneFrameTest : public MyScenarioDrawTest {
 protected:
  ~SceneFrameTest() override {
    d.ClearObjects();
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
  }
  // The frame's input update and drawing, with the objects of layers 0 to 2 and the
  // message-window buttons (which take their clicks here); buttons as in TestMouse::Step.
  void Draw(int buttons = 0) {
    mouse->Step(mx, my, buttons);
    keys->Update();
    target.ops.clear();
    ScopedDrawTarget drawTo(&target);
    d.OnDraw(&target);
  }
  // The frame's logic: objects, interpreter, input.
  int Move() {
    CGameObject::UpdateStates();
    d.OnMove(&target);
    CGameObject::UpdateStates();
    CGameObject::MoveAll();
    CRegisteredObject::DeleteDead();
    return d.OnInput();
  }
  // Where the frame drew the button picture (the drawer's button cache entry n).
  std::vector<std::pair<int, int>> Drawn(int n) {
    std::vector<std::pair<int, int>> at;
    for (const DrawLogPlane::Op& op : target.ops)
      if (op.kind == 'A' && op.id == 1000 + n) at.emplace_back(op.x, op.y);
    return at;
  }
  CObjectNamePlate* MakePlate(const std::string& names) {
    dir.write("data/interface/name_list.txt", names);
    auto* plate = dynamic_cast<CObjectNamePlate*>(factory.CreateObject(OBJECT_NAMEPLATE));
    if (!plate) return nullptr;
    plate->m_nState = CGameObject::eState_Start;
    plate->SetVisible(true);
    d.AddNamePlate(plate);
    return plate;
  }

  CMyObjectFactory factory{nullptr};
  int mx = 10, my = 10;
};

TEST_F(SceneFrameTest, EveryFrameShowsThePlateOfItsOwnPageAlsoWhenSkipTurnsAPageAFrame) {
  CObjectNamePlate* plate = MakePlate("Judge\r\nWitness\r\n");
  ASSERT_NE(plate, nullptr);
  Load("<NamePlate 0>a<HR><NamePlate 1>b<HR><NamePlate 0>c<HR><NamePlate 1>d<HR><NamePlate 0>e<HR>");
  Draw();
  Move();
  // The page each frame draws, and the name its plate draws with it.
  std::vector<int> pages, shown;
  std::vector<std::string> texts;
  auto frame = [&](int buttons) {
    Draw(buttons);
    pages.push_back(d.GetNamePlate());
    shown.push_back(plate->m_nShownName);
    texts.push_back(plate->m_szText);
    Move();
  };
  // By hand: a click turns the page.
  frame(2);
  frame(0);
  // Skip mode turns a page every frame.
  ASSERT_TRUE(d.SetSkip(true));
  for (int i = 0; i < 3; ++i) frame(0);
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_EQ(shown, pages);
  EXPECT_THAT(texts, ElementsAre("Judge<hr>", "Witness<hr>", "Witness<hr>", "Judge<hr>", "Witness<hr>"));
}

// A page whose background comes in through a transition keeps its name plate and its
// buttons off the screen until the picture is in, in the full window as in the balloons,
// and the wheel turns no page meanwhile.
TEST_F(SceneFrameTest, ThePlateAndTheButtonsWaitForTheBackground) {
  d.SetButtonLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(16)));
  d.SetBGLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(4, 640, 480)));
  dir.write("data/interface/layout/layout_define_full.txt", "#mes_buttonX 300 448 1\r\n");
  dir.write("data/interface/layout/layout_define_hukidasi.txt", "#mes_buttonX 548 8 1\r\n");
  d.SetConfigFile("data/interface/layout/layout_define_full.txt");
  CObjectNamePlate* plate = MakePlate("Judge\r\nWitness\r\n");
  ASSERT_NE(plate, nullptr);
  const WPARAM toward = (WPARAM)(0xFF88u << 16);
  for (const char* markup : {"<BGCG 1 5 64><NamePlate 0>a<HR>b<HR>", "<ChangeInterface 2><BGCG 1 5 64><NamePlate 0>a<HR>b<HR>"}) {
    SCOPED_TRACE(markup);
    Load(markup);
    int held = 0;
    for (int frame = 0; frame < 10; ++frame) {
      Draw();
      const bool waiting = d.IsWindowHeld();
      if (waiting) {
        ++held;
        EXPECT_FALSE(plate->IsVisible());
        EXPECT_TRUE(Drawn(0).empty());
        EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, toward, 0), 1);
        EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), 1u);
      } else {
        EXPECT_TRUE(plate->IsVisible());
        EXPECT_EQ(Drawn(0).size(), 1u);
      }
      Move();
    }
    EXPECT_EQ(held, 4);
    d.ClearObjects();
    plate = MakePlate("Judge\r\nWitness\r\n");
    d.SetConfigFile("data/interface/layout/layout_define_full.txt");
  }
}

TEST_F(SceneFrameTest, TheBalloonsKeepTheBacklogAndSkipButtonsWhereTheirLayoutPutsThem) {
  d.SetButtonLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(16)));
  dir.write("data/interface/layout/layout_define_full.txt",
            "#mes_buttonX 300 448 1\r\n#mes_buttonB 344 448 1\r\n#mes_buttonP 388 448 3\r\n");
  dir.write("data/interface/layout/layout_define_hukidasi.txt",
            "#mes_buttonX 0 0 0\r\n#mes_buttonB 548 8 1\r\n#mes_buttonP 592 8 1\r\n");
  d.SetConfigFile("data/interface/layout/layout_define_full.txt");
  Load("a<HR><ChangeInterface 2><NamePlate 1>b<HR><NamePlate 2>c<HR><NamePlate 3>d<HR>");
  Draw();
  EXPECT_THAT(Drawn(0), ElementsAre(std::pair(300, 448)));
  EXPECT_THAT(Drawn(8), ElementsAre(std::pair(388, 448)));
  Move();
  // Every balloon page draws them, though the balloons keep the drawer's window closed;
  // the hide button the layout leaves off stays off.
  d.NextMessage();
  ASSERT_FALSE(d.m_bWindowOpen);
  for (int page = 0; page < 2; ++page) {
    Draw();
    EXPECT_TRUE(Drawn(0).empty());
    EXPECT_THAT(Drawn(4), ElementsAre(std::pair(548, 8)));
    EXPECT_THAT(Drawn(8), ElementsAre(std::pair(592, 8)));
    Move();
    if (page == 0) d.NextMessage();
  }
  // They take their clicks there: the pointer rests on SKIP, presses and lets go.
  mx = 600;
  my = 15;
  Draw();
  Move();
  Draw(2);
  Move();
  // The press was the button's: the page stays.
  EXPECT_EQ(d.GetNamePlate(), 2);
  Draw();
  EXPECT_TRUE(d.IsSkip());
  // The picture view shows the picture alone.
  d.m_bShowScene = false;
  Draw();
  EXPECT_TRUE(Drawn(4).empty());
  EXPECT_TRUE(Drawn(8).empty());
}

// The balloons grow with their page, but only up to the screen: a page taller than that is
// logged once with the line its text starts on, however often it is drawn; one that fits is
// not. A page too large for a character plane is the layout's one line.
TEST_F(MyScenarioDrawTest, APageTallerThanTheBalloonsCanGrowIsLogged) {
  struct SizedTextDraw : ReaderTextDraw {
    CFastPlane* GetPlane() override { return plane.get(); }
    int CreatePlane(int w, int h) override {
      plane = std::make_unique<PicturePlane>(900, w, h);
      return 0;
    }
    std::unique_ptr<PicturePlane> plane;
  };
  d.SetTextDraw(CRingPtr<CTextDraw>(new SizedTextDraw));
  dir.write("data/interface/layout/layout_define_hukidasi.txt", "#mes_width 300\r\n");
  // The log of three pages, each drawn three times, the second of rows lines.
  auto logOfPages = [&](int rows) {
    std::string tall;
    for (int i = 0; i < rows; ++i) tall += "b<BR>";
    Load("<ChangeInterface 2>a<HR>\r\n" + tall + "<HR>\r\nc<BR>c<HR>");
    std::remove("ErrorLog.txt");
    for (int page = 0; page < 3; ++page) {
      for (int i = 0; i < 3; ++i) d.OnDraw(&target);
      d.NextMessage();
    }
    return LogLines(dir.read("ErrorLog.txt"));
  };
  const std::vector<std::string> lines = logOfPages(20);
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("CMyScenarioDraw::OnDrawでs.htmlの2行目からのページが吹き出しに入りきらない(", 0), 0u) << lines[0];

  const std::vector<std::string> cutLines = logOfPages(200);
  ASSERT_EQ(cutLines.size(), 1u) << ::testing::PrintToString(cutLines);
  EXPECT_EQ(cutLines[0].rfind("CTextDraw::LayoutPageでs.htmlの2行目からのページが大きすぎるので", 0), 0u) << cutLines[0];
}

TEST_F(MyScenarioDrawTest, WheelTowardTheUserTurnsThePageAndAwayShowsTheBacklog) {
  AddObjects();
  Load("a<HR><ShowShake>b<HR><ShowSentiment>c<HR>");
  Take();
  const WPARAM toward = (WPARAM)(0xFF88u << 16), away = (WPARAM)(120u << 16);
  EXPECT_EQ(d.HookProc(nullptr, WM_LBUTTONDOWN, 0, 0), 0);
  d.SetInputEnabled(false);
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, toward, 0), 1);
  EXPECT_TRUE(Take().empty());
  d.SetInputEnabled(true);
  // Nor while the scene is hidden: neither way turns a page nobody sees.
  d.m_bShowScene = false;
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, toward, 0), 1);
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, away, 0), 1);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(d.GetBackLog()->IsBrowsing());
  d.m_bShowScene = true;
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, toward, 0), 1);
  EXPECT_THAT(Take(), ElementsAre("shake Show"));
  EXPECT_EQ(d.HookProc(nullptr, WM_MOUSEWHEEL, away, 0), 1);
  EXPECT_TRUE(d.GetBackLog()->IsBrowsing());
  // Turning on from the backlog runs no courtroom command of the page shown again.
  d.HookProc(nullptr, WM_MOUSEWHEEL, toward, 0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(MyScenarioDrawTest, StandingCharactersSitByPictureNumberAndHeight) {
  struct Row {
    int picture, slot, height, x, y;
  };
  const Row rows[] = {{5, 0, 300, 640 - 200, 180}, {12, 0, 100, 0, 190}, {20, 0, 600, 60, 0}, {20, 2, 479, 380, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.picture);
    auto* cache = new FakePictureCache(21, 200, r.height, 100);
    d.SetStandCharaLoader(CRingPtr<CPlaneCacheBase>(cache));
    d.m_anStandChara[r.slot] = r.picture;
    d.m_aStandCharaFade[r.slot].m_nCurrent = 256;
    target.ops.clear();
    d.DrawStandChara(&target);
    ASSERT_EQ(target.ops.size(), 1u);
    EXPECT_EQ(target.ops[0].x, r.x);
    EXPECT_EQ(target.ops[0].y, r.y);
    d.m_anStandChara[r.slot] = -1;
  }
}

}  // namespace

namespace {

TEST_F(MyScenarioDrawTest, MarkupChoicesOrAChoiceWindowClosedWithoutAnswerDoNotHoldThePage) {
  AddObjects();
  Load("<Select 0>one</Select 0><HR><ShowShake>b<HR><AddSelectItem 1 A>c<HR><ShowCourtRecord>d<HR>");
  Take();
  // Clicks until the next page's commands run (at most a few).
  auto next = [this]() {
    for (int i = 0; i < 3; ++i) {
      Click();
      Calls c = Take();
      if (!c.empty()) return c;
    }
    return Calls();
  };
  EXPECT_THAT(next(), ElementsAre("shake Show"));
  EXPECT_THAT(next(), ElementsAre("select Add 0 A", "select Start"));
  select.Hide();
  Take();
  EXPECT_THAT(next(), ElementsAre("court Show"));
}

}  // namespace

namespace {


TEST_F(MyScenarioDrawTest, DamagedScenariosEndAndTheLogSaysWhatAndWhere) {
  AddObjects();
  d.SetBGLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(5, 640, 480)));
  d.SetStandCharaLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(5, 200, 400)));
  d.SetFaceLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(5, 60, 60)));
  d.SetNamePlateLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(5, 160, 30)));
  AddSoundsAndEffects();
  d.SetDataLoader(CRingPtr<CPlaneCacheBase>(new FakePictureCache(5, 100, 100)));

  struct Damaged {
    std::string markup;
    const char* log;  // the start of the one line it must leave ("" none)
    int clicks = 0;   // clicks until the end (0 not checked)
    int chars = 0;    // characters on the first page (0 not checked)
  };
  // A page too tall for one picture of text.
  std::string tall;
  for (int i = 0; i < 200; ++i) tall += "a<BR>";
  tall += "<HR>";
  const Damaged table[] = {
      {"a<HR>\r\n<Goto \"nosuchlabel\">b<HR>c<HR>", "CMyScenarioDraw::GotoLabelでs.htmlの2行目のGotoのラベル(nosuchlabel)がない"},
      // An <if> left open is named when the file is loaded, whichever branch runs.
      {"a<HR>\r\n\r\n<if result == 1>b<HR>\r\nc<HR>", "CScenarioDraw::LoadScenarioでs.htmlの3行目の条件に<endif>がない"},
      {"a<HR>\r\n\r\n<if result != 1>b<HR>", "CScenarioDraw::LoadScenarioでs.htmlの3行目の条件に<endif>がない"},
      {"a<HR>\r\nb<HR>\r\nc<BGCG 1>", "CScenarioDraw::ReadNextPageでs.htmlが3行目からのページの途中で終わっている"},
      {"a<HR>\r\nb<HR>\r\nc<BGC", "CTextDraw::GetCharでs.htmlの3行目のタグを読めない:<BGC"},
      {"a<HR>\r\nb<HR>\r\n</body></html>\r\n", ""},
      {"\r\n<AddItem 99999>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの2行目のAddItemの番号99999が範囲外"},
      {"<AddItem -1>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のAddItemの番号-1が範囲外"},
      {"<ChangeInterface 99999>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のChangeInterfaceの番号99999が範囲外"},
      {"<MesWindowType 0 99999>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のMesWindowTypeの番号99999が範囲外"},
      {"<AddSelectItem 99999 x>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のAddSelectItemの番号99999が範囲外"},
      {"<BGCG 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のBGCGの番号99999が範囲外"},
      {"<NamePlate 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のNamePlateの番号99999が範囲外"},
      {"<StandCharaIn 99999 0>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のStandCharaInの番号99999が範囲外"},
      {"<FaceMark 0 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のFaceMarkの番号99999が範囲外"},
      {"<SEPLAY 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のSEPLAYの番号99999が範囲外"},
      {"<BGMPLAY 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のBGMPLAYの番号99999が範囲外"},
      {"<VOICEPLAY 99999>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のVOICEPLAYの番号99999が範囲外"},
      {"<EFFECTON 99999 0 0 255>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のEFFECTONの番号99999が範囲外"},
      {tall, "CTextDraw::LayoutPageでs.htmlの1行目からのページが大きすぎるので"},
      {"<EFFECTON 3 99999 0 255>a<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のEFFECTONの番号99999が範囲外"},
      {"<ThrustItem 99999>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のThrustItemの番号99999が範囲外"},
      {"<ProsecutorItemShow 5>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のProsecutorItemShowの番号5が範囲外"},
      // Tags that are no command, or whose arguments are not what the command takes.
      {"<SEPLAI 3>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<SEPLAI 3>は知らないタグ"},
      {"\r\n<StandCharaInn 1 0>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの2行目の<StandCharaInn 1 0>は知らないタグ"},
      {"<StandCharaIn A 0 1 16>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<StandCharaIn A 0 1 16>の1番目が数でない"},
      {"<AddSelectItem \"yes\">a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<AddSelectItem \"yes\">の1番目が数でない"},
      {"<AUTOPLAY 5,6,x>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<AUTOPLAY 5,6,x>の3番目が数でない"},
      {"<AddSelectItem 2 \"\">a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<AddSelectItem 2 \"\">に文字列がない"},
      {"<BGMPLAY>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<BGMPLAY>の1番目の数がない"},
      {"<GAMEOPTION 1>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<GAMEOPTION 1>の2番目の数がない"},
      {"<SESTOP 1 x>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<SESTOP 1 x>の終わりに読まない文字がある"},
      {"<Goto>a<HR>b<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目の<Goto>にラベルがない"},
      {"<ShowShake><HideThrust><AUTOPLAY 1 2><JUMPLABEL x><!DOCTYPE html>a<HR>", ""},
      // A negative count is no play mode: the page still turns by a click.
      {"<AUTOPLAY -1>a<HR>b<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のAUTOPLAYの番号-1が範囲外", 3},
      {"<DEMOPLAY 30 -2>a<HR>b<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のDEMOPLAYの番号-2が範囲外", 3},
      // A misspelt variable: the condition stays false.
      {"\r\n<if reslt == 1>a<else>b<endif><HR>c<HR>", "CTextDraw::GetCharでs.htmlの2行目の条件の変数(reslt)が定義されていない", 3, 1},
      // An <else> or <endif> with no <if> open is read over.
      {"<if result != 0>a<endif>\r\n<else>b<HR>c<HR>", "CTextDraw::GetCharでs.htmlの2行目の<else>に対応する<if>がない", 3, 2},
      {"a<endif>b<HR>", "CTextDraw::GetCharでs.htmlの1行目の<endif>に対応する<if>がない", 2, 2},
      // A tag without its ">" still runs on to the next one, over the line and the page break.
      {"a<BGCG 1\r\nb<HR>\r\nc<HR>d<HR>", "CTextDraw::GetCharでs.htmlの1行目のタグ<BGCG 1が>で閉じないまま次の<に続いている", 3, 2},
      // A number past the int range is named where it is read, on any line of its tag; the int
      // it was held at is not named again when the courtroom or the drawer runs the tag, nor
      // when the tag ran on (its reader named the tag).
      {"<ThrustItem\r\n99999999999>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの1行目のThrustItemの1番目の数99999999999がintの範囲外"},
      {"\r\n<FaceMark 0\r\n -99999999999>a<HR>", "CScenarioDraw::ReadNextPageでs.htmlの2行目のFaceMarkの2番目の数-99999999999がintの範囲外"},
      {"a<BGCG\r\n99999999999\r\nb<HR>\r\nc<HR>d<HR>", "CTextDraw::GetCharでs.htmlの1行目のタグ<BGCGが>で閉じないまま次の<に続いている", 3, 2},
      {"", "CScenarioDraw::LoadScenarioでs.htmlにページがない", 1},
      {"\r\n\r\n \r\n\r\n", "CScenarioDraw::LoadScenarioでs.htmlにページがない", 1},
      {"\xEF\xBB\xBF" "a<HR>b<HR>", "CScenarioDraw::LoadScenarioでs.htmlの先頭のUTF-8のBOMを読み飛ばした", 3, 1},
      {"あい<HR>", "CScenarioDraw::LoadScenarioでs.htmlがShift-JISでなくUTF-8で書かれている"},
      {std::string("a<HR>\r\nb\0c<HR>d<HR>", 19), "CScenarioDraw::LoadScenarioでs.htmlの2行目にNUL文字があり、その後ろの10バイトは読まれない", 2},
      // Correct scenarios the checks once took for mistakes: a tag closed on the next line,
      // an <endif> in a comment (the condition true, then false), the interpreter's own
      // "no item is right", a font opened in both branches of a condition and closed after.
      {"<StandCharaIn 1\r\n 0 1 128>a<HR>", ""},
      {std::string("<if result != 99>a") + SJ("<!-- メモ: ここに<endif>を置くかも -->") + "<endif>b<HR>", "", 2, 2},
      {std::string("<if 1>a") + SJ("<!-- メモ: ここに<endif>を置くかも -->") + "<endif>b<HR>", "", 2, 1},
      {"<ThrustItem -1>a<HR>", ""},
      {"<ThrustItem -2>a<HR>", "CMyScenarioDraw::ExecuteCommandでs.htmlの1行目のThrustItemの番号-2が範囲外"},
      {"<if result == 1><FONT color=\"#ff0000\"><else><FONT size=\"1\"><endif>a</FONT><HR>", "", 2, 1},
      // A UTF-8 file with a byte-order mark is that one mistake, not the page it cuts off.
      {"\xEF\xBB\xBF<html>\r\nあいう<BR>えお<HR>か<HR>", "CScenarioDraw::LoadScenarioでs.htmlがShift-JISでなくUTF-8で書かれている"},
      // Once per load, however often its page is read again by a label search or the backlog.
      {"a<HR>\r\nb</FONT>c<Goto \"L\"><HR><JUMPLABEL \"L\">d<HR>e<HR>",
       "CTextDrawでs.htmlの2行目の<Font>の存在していない</Font>タグ", 3},
      {"a<HR>\r\nb<!-- note\r\nc<HR>", "CTextDraw::GetCharでs.htmlの2行目の<!--が-->で閉じられていない", 2},
      {"<JUMPLABEL x>a\r\n<JUMPLABEL \"x\"><HR>b<HR>", "CScenarioDraw::LoadScenarioでs.htmlの2行目のラベル(x)は同じページにもある", 3},
      // Its format runs on into every later page.
      {"<FONT color=\"#ff0000\">a</FONT>\r\n<FONT size=\"1\">b<HR>c<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの2行目の<FONT>がファイルの終わりまで閉じられていない", 3},
      // The first of two pages with one label is jumped to.
      {"<JUMPLABEL \"x\">a<HR>\r\n<JUMPLABEL x><JUMPLABEL x>b<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの2行目のラベル(x)は前のページにもあり、ジャンプは前のものに行く", 3},
      // Its sound would play with every letter typed; the tag is named once. The click on
      // the typed page shows it whole before the next one turns it.
      {"a<HR>\r\n<TypeWriter 99999>bcdefgh<HR>",
       "CScenarioDraw::ExecuteEngineCommandでs.htmlの2行目のTypeWriterの番号99999が範囲外", 4},
      {"<TypeWriter -1>abc<HR>", "CScenarioDraw::ExecuteEngineCommandでs.htmlの1行目のTypeWriterの番号-1が範囲外"},
      {"<TypeWriter 1>abc<HR>", ""},
      // Tags alone show nothing, whatever they do: the file has no page, and its end is no
      // page cut short.
      {"<html>\r\n<body>\r\n</body>\r\n</html>\r\n", "CScenarioDraw::LoadScenarioでs.htmlにページがない", 1},
      {"<!-- a -->\r\n", "CScenarioDraw::LoadScenarioでs.htmlにページがない", 1},
      {"<BGCG 1><JUMPLABEL \"x\">\r\n<HR>\r\n<if result == 1>\r\n<BGCG 2>\r\n<endif>",
       "CScenarioDraw::LoadScenarioでs.htmlにページがない"},
      {"<html>\r\n<body>\r\n<BGCG 1>\r\n", "CScenarioDraw::LoadScenarioでs.htmlにページがない"},
      // A character in a condition, or written as an entity, is a page.
      {"<if result == 1>a<endif><HR>", ""},
      {"<BGCG 1>&lt;<HR>", ""},
      // The back arrow's label is named at the load, though the arrow is never clicked.
      {"a<HR>\r\n<OrderCursorShow><OrderCursorBackLabel \"nosuchlabel\">b<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの2行目のOrderCursorBackLabelのラベル(nosuchlabel)がない", 3},
      {"<OrderCursorBackLabel s2>a<HR>\r\n<JUMPLABEL \"s2\">b<HR>", ""},
  };
  for (const Damaged& row : table) {
    SCOPED_TRACE(row.markup);
    std::remove("ErrorLog.txt");
    select.Hide();
    Load(row.markup);
    if (row.chars) EXPECT_EQ(d.GetTextDraw()->m_vItems.size(), size_t(row.chars));
    // The decide key's stand-in, a click, until the scenario reports its end.
    int r = 0, clicks = 0;
    for (; clicks < 10 && r == 0; ++clicks) {
      // A choice that was started is answered as the player would.
      if (select.shown) d.SetSelectResult(1, 0);
      r = Frame(2);
      if (r == 0) r = Frame(0);
    }
    EXPECT_NE(r, 0);
    if (row.clicks) {
      EXPECT_EQ(clicks, row.clicks);
    } else {
      EXPECT_LE(clicks, 3);
    }
    // Browsing the backlog reads the pages shown again, without a word more.
    for (int back = 1; back <= 3; ++back) d.SeekPage(back);
    d.GetBackLog()->SetBrowsing(false);
    d.GetBackLog()->Clear();
    const std::vector<std::string> lines = LogLines(dir.read("ErrorLog.txt"));
    if (*row.log == '\0') {
      EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    } else {
      ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
      EXPECT_EQ(lines[0].rfind(row.log, 0), 0u) << lines[0];
    }
  }

  // The court interface's back label that no page holds ends the scenario at once, input
  // shut or not.
  std::remove("ErrorLog.txt");
  Load("a<HR>b<HR>");
  d.GotoLabel("back");
  d.SetInputEnabled(false);
  d.SetInputWait(5);
  EXPECT_NE(Frame(), 0);
  EXPECT_THAT(LogLines(dir.read("ErrorLog.txt")), ElementsAre("CMyScenarioDraw::GotoLabelでs.htmlにラベル(back)がない"));

  // Named at the load, the same label adds nothing when the back arrow is clicked.
  std::remove("ErrorLog.txt");
  Load("a<HR>\r\n<OrderCursorBackLabel \"back\">b<HR>");
  d.NextMessage();
  d.GotoLabel("back");
  EXPECT_NE(Frame(), 0);
  EXPECT_THAT(LogLines(dir.read("ErrorLog.txt")),
              ElementsAre("CScenarioDraw::LoadScenarioでs.htmlの2行目のOrderCursorBackLabelのラベル(back)がない"));
}

// A long label is cut in its log line, not the line's end: what is wrong stays in it. A
// double-byte character at the cut is left out whole.
TEST_F(MyScenarioDrawTest, ALongLabelIsCutAndTheLineStillSaysWhatIsWrong) {
  AddObjects();
  const std::string x300(300, 'x'), x64(64, 'x');
  std::string wide = "a", wideShown = "a";
  for (int i = 0; i < 150; ++i) wide += "あ";
  for (int i = 0; i < 31; ++i) wideShown += "あ";
  struct Case {
    std::string markup;  // UTF-8
    std::string line;
  };
  const Case cases[] = {
      {"a<HR>\r\n<Goto \"" + x300 + "\">b<HR>", "CMyScenarioDraw::GotoLabelでs.htmlの2行目のGotoのラベル(" + x64 + ")がない"},
      {"a<HR>\r\n<Goto \"" + wide + "\">b<HR>", "CMyScenarioDraw::GotoLabelでs.htmlの2行目のGotoのラベル(" + wideShown + ")がない"},
      {"<OrderCursorBackLabel \"" + wide + "\">a<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの1行目のOrderCursorBackLabelのラベル(" + wideShown + ")がない"},
      {"<JUMPLABEL \"" + x300 + "\">a<HR>\r\n<JUMPLABEL \"" + x300 + "\">b<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの2行目のラベル(" + x64 + ")は前のページにもあり、ジャンプは前のものに行く"},
      {"<JUMPLABEL \"" + x300 + "\">a\r\n<JUMPLABEL \"" + x300 + "\">b<HR>",
       "CScenarioDraw::LoadScenarioでs.htmlの2行目のラベル(" + x64 + ")は同じページにもある"},
      {"a<HR><JUMPLABEL \"" + wide + "\">b<HR>\r\n<Goto \"" + wide + "\">c<HR>",
       "CMyScenarioDraw::GotoLabelでs.htmlの2行目のGotoでラベル(" + wideShown + ")へのジャンプが16回続いたので止めました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::remove("ErrorLog.txt");
    Load(Utf8ToSjis(c.markup));
    for (int i = 0; i < 3; ++i) d.NextMessage();
    EXPECT_THAT(LogLines(dir.read("ErrorLog.txt")), ElementsAre(c.line));
  }
  // A jump no tag asks for.
  std::remove("ErrorLog.txt");
  Load("a<HR>b<HR>");
  d.GotoLabel(x300);
  EXPECT_THAT(LogLines(dir.read("ErrorLog.txt")), ElementsAre("CMyScenarioDraw::GotoLabelでs.htmlにラベル(" + x64 + ")がない"));
}

}  // namespace

namespace {

// A picture in memory that counts as loaded, so that the drawer draws it for real.
class MemoryPicture : public CFastPlane {
 public:
  bool IsLoaded() override { return true; }
};

// A numbered cache of such pictures, all of one size.
class MemoryPictureCache : public CPlaneCacheBase {
 public:
  MemoryPictureCache(int count, int w, int h, int type = eSurface_ARGB8888) {
    for (int i = 0; i < count; ++i) {
      planes.push_back(std::make_unique<MemoryPicture>());
      EXPECT_EQ(0, planes.back()->CreateMemorySurface(w, h, type));
      list.push_back({"picture", 0});
    }
    list.push_back({nullptr, 0});
    SetList(list.data());
  }
  CFastPlane* GetPlane(int n) override { return n >= 0 && n < (int)planes.size() ? planes[n].get() : nullptr; }
  void SetColorKey(int, int, int) override {}
  int InnerRelease(int) override { return 0; }
  int InnerLoad(int) override { return 0; }
  void AllocEntries() override {}
  void FreeEntries() override {}
  std::vector<std::unique_ptr<MemoryPicture>> planes;
  std::vector<LoadCacheEntry> list;
};

// The drawer and interpreter with real pictures, sounds and screen effects, drawing onto a
// real screen plane.
class NumberLimitsTest : public MyScenarioDrawTest {
 protected:
  NumberLimitsTest() {
    AddObjects();
    d.SetBGLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(3, 640, 480, eSurface_RGB555)));
    d.SetStandCharaLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(3, 200, 400)));
    d.SetFaceLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(3, 60, 60)));
    d.SetNamePlateLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(3, 160, 30)));
    d.SetDataLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(5, 100, 100)));
    AddSoundsAndEffects();
    EXPECT_EQ(0, screen.CreateMemorySurface(640, 480, eSurface_RGB555));
    // The game's sound goes through its audio manager, with sounds that load.
    dir.write("se.wav", Wave16(Ramp(64), 1, 22050));
    audio = new CAudioManager;
    for (CLoadCache* list : {(CLoadCache*)audio->GetSELoader(), (CLoadCache*)audio->GetBGMLoader(),
                             (CLoadCache*)audio->GetVoiceLoader()}) {
      list->SetList(audioList);
    }
    d.SetAudioManager(CRingPtr<CAudioManager>(audio));
  }
  // Loads the markup and plays it for a while: frames drawn and moved, clicks, a choice
  // answered. The lines the error log got.
  std::vector<std::string> Play(const std::string& markup) {
    std::remove("ErrorLog.txt");
    select.Hide();
    Load(markup);
    for (int frame = 0; frame < 24; ++frame) {
      if (select.shown) d.SetSelectResult(1, 0);
      mouse->Step(10, 10, frame % 4 == 1 ? 2 : 0);
      keys->Update();
      d.OnDraw(&screen);
      d.OnMove(&screen);
      audio->GetSELoader()->Update();
      if (d.OnInput() != 0) break;
    }
    d.ResetEffects();
    return LogLines(dir.read("ErrorLog.txt"));
  }

  MemoryPicture screen;
  CAudioManager* audio;
  const LoadCacheEntry audioList[3] = {{"se.wav", 0}, {"se.wav", 0}, {nullptr, 0}};
};

// Every number of every tag at the ends of the int range and past them: the drawer and
// the interpreter run them soundly (the sanitizers watch), and a number past the range is
// named once, as written, where it is read, and by no other line.
TEST_F(NumberLimitsTest, EveryNumberOfEveryTagAtAndPastTheIntRange) {
  struct Tag {
    std::string text;  // "%" stands for the number
    std::string name;  // as the line names the tag
    int k;             // the number's place among the tag's numbers
    bool engine;       // a command tag (checked by the drawer) rather than markup
  };
  std::vector<Tag> tags;
  // The command tags from the tables the interpreter runs them by: each number in turn,
  // the others 1 (an entry of every list above), labels and texts a word.
  auto add = [&tags](const char* keyword, const char* args) {
    const std::string a = args;
    int numbers = 0;
    for (char c : a) numbers += c == 'n' || c == 'o' || c == '*';
    for (int k = 1; k <= numbers; ++k) {
      std::string text = keyword;
      int at = 0;
      for (char c : a) {
        if (c == 'l' || c == 't') {
          text += " x";
        } else {
          text += ++at == k ? " %" : " 1";
        }
      }
      tags.push_back({"<" + text + ">", keyword, k, true});
    }
  };
  for (const auto& c : CScenarioDraw::EngineCommands()) add(c.keyword, c.args);
  for (const auto& c : CMyScenarioDraw::CourtCommands()) add(c.keyword, c.args);
  // A list of counts reads each of them.
  tags.push_back({"<AUTOPLAY 1 %>", "AUTOPLAY", 2, true});
  tags.push_back({"<DEMOPLAY 1,%>", "DEMOPLAY", 2, true});
  // Every screen effect at the ends of its level and step.
  for (int kind = 0; kind < 10; ++kind) {
    const std::string on = "<EFFECTON 1 " + std::to_string(kind);
    tags.push_back({on + " % 1 1>", "EFFECTON", 3, true});
    tags.push_back({on + " 1 % 1>", "EFFECTON", 4, true});
    tags.push_back({on + " 1 1 %>", "EFFECTON", 5, true});
    tags.push_back({on + " 0 255 1><EFFECTCHANGE 1 % 255 1>", "EFFECTCHANGE", 2, true});
    tags.push_back({on + " 0 255 1><EFFECTCHANGE 1 0 % 1>", "EFFECTCHANGE", 3, true});
    tags.push_back({on + " 0 255 1><EFFECTCHANGE 1 0 255 %>", "EFFECTCHANGE", 4, true});
  }
  // The markup's own numbers.
  const Tag markup[] = {
      {"<FONT size=\"%\">a</FONT>", "FONT size", 1, false},
      {"<VDATA=\"%,1\">", "VDATA", 1, false},
      {"<VDATA=\"1,2,%\">", "VDATA", 3, false},
      {"<IndentForBracket %>", "IndentForBracket", 1, false},
      {"<GAIJI %>", "GAIJI", 1, false},
      {"<ReplaceString %>", "ReplaceString", 1, false},
      {"<Select %>a</Select 0>", "Select", 1, false},
      {"<Select 0>a</Select %>", "/Select", 1, false},
      {"<if %>a<endif>", "if", 1, false},
      {"<if result == %>a<else>b<endif>", "if", 1, false},
  };
  tags.insert(tags.end(), std::begin(markup), std::end(markup));
  ASSERT_GT(tags.size(), 60u);

  const char* const atTheEnds[] = {"2147483647", "-2147483648"};
  const char* const past[] = {"2147483648", "-2147483649", "99999999999", "-99999999999"};
  auto with = [](std::string text, const std::string& number) {
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, number);
    return text;
  };
  for (const Tag& tag : tags) {
    for (const char* n : atTheEnds) {
      const std::string markupText = with(tag.text, n) + "a<HR>b<HR>c<HR>";
      SCOPED_TRACE(markupText);
      for (const std::string& line : Play(markupText)) EXPECT_EQ(line.find("intの範囲外"), std::string::npos) << line;
    }
    for (const char* n : past) {
      const std::string markupText = with(tag.text, n) + "a<HR>b<HR>c<HR>";
      SCOPED_TRACE(markupText);
      const std::string where = tag.engine ? "CScenarioDraw::ReadNextPageで" : "CTextDraw::GetCharで";
      const std::string expected = where + "s.htmlの1行目の" + tag.name + "の" + std::to_string(tag.k) + "番目の数" + n +
                                   "がintの範囲外";
      // One line for the mistake; what follows from it (a level too high for an effect) may
      // say so, but no line shows the int the number was held at.
      const std::vector<std::string> lines = Play(markupText);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], expected);
      const std::string held = n[0] == '-' ? "-2147483648" : "2147483647";
      for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find(held), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("範囲外"), std::string::npos) << lines[i];
      }
    }
  }
}

}  // namespace

namespace {

// Every number of a layout at the ends of the int range and past them, with a page that
// shows the text, the name plate, a face mark, the buttons and the next mark: the drawer
// draws it soundly, and a number past the range is named once, as written.
TEST_F(NumberLimitsTest, EveryNumberOfTheLayoutAtAndPastTheIntRange) {
  d.SetButtonLoader(CRingPtr<CPlaneCacheBase>(new MemoryPictureCache(16, 40, 20)));
  dir.write("part.bmp", MakeBmp24(64, 32, 0x336699));
  // "%" stands for the number; the others are places on the screen.
  const char* const lines[] = {
      "#mes_width %",         "#mes_xy % 300",       "#mes_xy 40 %",          "#mes_fontsize %",
      "#mes_space %",         "#mes_Height %",       "#mes_parts % 300 \"part.bmp\" 0 0",
      "#mes_parts 0 % \"part.bmp\" 0 0",             "#mes_parts 0 300 \"part.bmp\" % 0",
      "#mes_parts 0 300 \"part.bmp\" 0 %",           "#NamePlate % 260",      "#NamePlate 20 %",
      "#FaceMark 0 % 300",    "#FaceMark 0 20 %",    "#mes_buttonX % 448 1", "#mes_buttonX 300 % 1",
      "#mes_buttonB 344 448 %", "#mes_buttonP 388 448 %", "#mes_next % 440 16", "#mes_next 600 % 16",
      "#mes_next 600 440 %",
  };
  const char* const atTheEnds[] = {"2147483647", "-2147483648"};
  const char* const past[] = {"2147483648", "-99999999999"};
  const std::string page = "<NamePlate 1><FaceMark 0 1>abc<BR>def<HR>g<HR>";
  for (const char* line : lines) {
    auto layout = [&](const std::string& n) {
      std::string text = line;
      text.replace(text.find('%'), 1, n);
      // The rest of a usable layout, after the line under test, without its key.
      const std::string key = text.substr(0, text.find(' ') + 1);
      std::string file = text + "\r\n";
      for (const char* rest : {"#mes_xy 40 300", "#mes_width 560", "#NamePlate 20 260", "#FaceMark 0 20 300",
                               "#mes_buttonX 300 448 1", "#mes_next 600 440 16"}) {
        if (std::string(rest).rfind(key, 0) != 0) file += std::string(rest) + "\r\n";
      }
      dir.write("l.txt", file);
      return text;
    };
    for (const char* n : atTheEnds) {
      SCOPED_TRACE(layout(n));
      std::remove("ErrorLog.txt");
      d.SetConfigFile("l.txt");
      for (const std::string& logged : Play(page)) EXPECT_EQ(logged.find("intの範囲外"), std::string::npos) << logged;
    }
    for (const char* n : past) {
      SCOPED_TRACE(layout(n));
      std::remove("ErrorLog.txt");
      d.SetConfigFile("l.txt");
      const std::string config = LogLines(dir.read("ErrorLog.txt")).empty() ? "" : LogLines(dir.read("ErrorLog.txt"))[0];
      EXPECT_EQ(config, std::string("CScenarioDraw::SetConfigFileでl.txtの1行目の数") + n + "がintの範囲外");
      const std::string held = n[0] == '-' ? "-2147483648" : "2147483647";
      for (const std::string& logged : Play(page)) EXPECT_EQ(logged.find(held), std::string::npos) << logged;
    }
  }
}

}  // namespace

namespace {

// The tables are what runs the tags: each keyword runs its own entry (no earlier keyword
// that begins it takes its tags), and no tag is run by both the drawer and the courtroom.
TEST(CommandTables, EveryKeywordRunsItsOwnEntryAndNoTagRunsTwice) {
  const auto& engine = CScenarioDraw::EngineCommands();
  const auto& court = CMyScenarioDraw::CourtCommands();
  ASSERT_FALSE(engine.empty());
  ASSERT_FALSE(court.empty());
  CMyScenarioDraw d;
  for (const auto& e : engine) {
    SCOPED_TRACE(e.keyword);
    const std::string tag = std::string(e.keyword) + " ";
    const char* p = tag.c_str();
    const auto* found = MatchCommand(engine, &p);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->run, e.run);
    p = tag.c_str();
    EXPECT_EQ(MatchCommand(court, &p), nullptr);
    EXPECT_STREQ(d.CommandArgs(e.keyword), e.args);
  }
  for (const auto& c : court) {
    SCOPED_TRACE(c.keyword);
    const std::string tag = std::string(c.keyword) + " ";
    const char* p = tag.c_str();
    const auto* found = MatchCommand(court, &p);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->run, c.run);
    p = tag.c_str();
    EXPECT_EQ(MatchCommand(engine, &p), nullptr);
    EXPECT_FALSE(d.ExecuteEngineCommand(tag));
    EXPECT_STREQ(d.CommandArgs(c.keyword), c.args);
  }
}

}  // namespace
