// The court interface, the court record panel and header, and the prosecutor's item window on
// the demo data, driven by clicks of the game mouse and by the interpreter's commands.
#include "CourtTestSupport.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCourtRecordType.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectItemWindow.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/ObjectType.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

template <class T>
std::vector<T*> All(int nType) {
  std::vector<T*> out;
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    auto* g = dynamic_cast<CGameObject*>(p);
    if (g && g->m_bAlive && g->m_nType == nType) out.push_back(dynamic_cast<T*>(g));
  }
  return out;
}

class CourtTest : public court_test::CourtTest {
 protected:
  void SetUp() override {
    court_test::CourtTest::SetUp();
    court = Start<CObjectCourt>(OBJECT_COURT, 655, 316);
    ASSERT_NE(court, nullptr);
    Step(2);
    panel = court->GetRecordList();
    ASSERT_NE(panel, nullptr);
    header = panel->m_lpHeader;
    ASSERT_NE(header, nullptr);
    court->Show();
    Step(20);
  }
  // The middle of the court record button, of page button i and of the detail button.
  POINT ButtonPoint() { return {court->m_nX + 48, court->m_nY + 24}; }
  POINT PagePoint(int i) { return {court->m_nX + (i ? -56 : -112) + 24, court->m_nY + 16}; }
  POINT DetailPoint() { return {court->m_nX - 228 + 48, court->m_nY + 24}; }
  void ClickAt(POINT p) { Click(p.x, p.y); }
  int Label() { return court->m_LabelAnim.GetMotionNo(); }

  CObjectCourt* court = nullptr;
  CObjectCourtRecordList* panel = nullptr;
  CObjectCourtRecordType* header = nullptr;
};

// The button slides in 160 pixels with the court interface; a click opens the record, which
// slides in from the right 64 pixels a frame while its header comes down 8 a frame; further
// clicks switch between the two lists; a click on the panel closes it.
TEST_F(CourtTest, ButtonOpensTheRecordAndSwitchesItsLists) {
  EXPECT_EQ(court->m_nX, 495);
  EXPECT_EQ(Label(), 3);
  Press(ButtonPoint().x, ButtonPoint().y);
  EXPECT_THAT(scenario.calls, ElementsAre("OnCourtEvent 0 0"));
  EXPECT_EQ(court->m_nRecordState, 1);
  EXPECT_EQ(Label(), 2);
  EXPECT_FALSE(header->m_bButton);
  // The panel's first step may come in the click's own frame or the next one (the walk
  // goes by address): from its first step on, 64 pixels a frame until x 0.
  if (panel->m_nX == 640) Step();
  std::vector<int> xs;
  for (int i = 0; i < 11; ++i) {
    xs.push_back(panel->m_nX);
    Step();
  }
  EXPECT_THAT(xs, ElementsAre(576, 512, 448, 384, 320, 256, 192, 128, 64, 0, 0));
  Step(10);
  EXPECT_EQ(header->m_nY, 4);
  // Page 0 of list 0 (the badge) stands at (0, 86); the header's panel above it.
  EXPECT_GT(PaintedIn(RECT{0, 86, 400, 246}), 400 * 160 * 9 / 10);
  EXPECT_GT(PaintedIn(RECT{0, 4, 400, 44}), 400 * 40 * 9 / 10);
  // The page buttons are drawn while the record is open.
  EXPECT_GT(PaintedIn(RECT{court->m_nX - 112, court->m_nY, court->m_nX - 64, court->m_nY + 32}), 48 * 32 / 2);

  const struct {
    int state, list, label;
  } clicks[] = {{2, 1, 1}, {1, 0, 2}, {2, 1, 1}};
  for (const auto& c : clicks) {
    ClickAt(ButtonPoint());
    EXPECT_EQ(court->m_nRecordState, c.state);
    EXPECT_EQ(panel->GetList(), c.list);
    EXPECT_EQ(header->m_nList, c.list);
    EXPECT_EQ(Label(), c.label);
  }
  scenario.calls.clear();
  Click(200, 150);
  EXPECT_THAT(scenario.calls, ElementsAre("OnCourtEvent 1 0"));
  EXPECT_EQ(court->m_nRecordState, 0);
  EXPECT_EQ(Label(), 3);
  Step(20);
  EXPECT_EQ(panel->m_nX, 640);
  EXPECT_EQ(header->m_nY, -92);
  EXPECT_EQ(PaintedIn(RECT{court->m_nX - 112, court->m_nY, court->m_nX - 64, court->m_nY + 32}), 0);
  court->Hide();
  Step(10);
  EXPECT_EQ(court->m_nX, 655);
}

// Opened again while it last showed list 1, by the button or for presenting, the record
// shows list 1 under the button's list-1 label, and the button's first click already
// switches to list 0: label, header and the page on screen change with it.
TEST_F(CourtTest, ReopenedOnListOneTheFirstClickSwitchesTheList) {
  const RECT page{0, 86, 400, 246};
  auto pixels = [&]() {
    std::vector<COLORREF> out;
    for (int y = page.top; y < page.bottom; ++y)
      for (int x = page.left; x < page.right; ++x) out.push_back(target->GetPixel(x, y));
    return out;
  };
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "opened for presenting" : "opened by the button");
    ClickAt(ButtonPoint());
    ClickAt(ButtonPoint());
    ASSERT_EQ(panel->GetList(), 1);
    Step(20);
    Click(200, 150);
    Step(20);
    ASSERT_EQ(court->m_nRecordState, 0);
    if (present) {
      court->Command(0, 0);
    } else {
      ClickAt(ButtonPoint());
    }
    EXPECT_EQ(panel->m_bPresentMode, present);
    EXPECT_EQ(court->m_nRecordState, 2);
    EXPECT_EQ(Label(), 1);
    EXPECT_EQ(panel->GetList(), 1);
    EXPECT_EQ(header->m_nList, 1);
    Step(20);
    const std::vector<COLORREF> before = pixels();
    ClickAt(ButtonPoint());
    EXPECT_EQ(court->m_nRecordState, 1);
    EXPECT_EQ(Label(), 2);
    EXPECT_EQ(panel->GetList(), 0);
    EXPECT_EQ(header->m_nList, 0);
    const std::vector<COLORREF> after = pixels();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, 400 * 160 / 4);
    Click(200, 150);
    Step(20);
  }
}

// Pages turn over the owned items only, wrapping at the ends; a turn slides the new page in
// 64 pixels a frame for 10 frames.
TEST_F(CourtTest, PagesTurnOverOwnedItems) {
  ClickAt(ButtonPoint());
  Step(20);
  // Only item 0 of list 0 is owned at the start: nothing turns.
  ClickAt(PagePoint(1));
  EXPECT_EQ(panel->m_nTurnDir, 0);
  EXPECT_EQ(panel->GetItem(), 0);
  // List 1 holds seven owned items: from the last, Next wraps to the first.
  ClickAt(ButtonPoint());
  panel->SetItem(6);
  Press(PagePoint(1).x, PagePoint(1).y);
  EXPECT_EQ(panel->GetItem(), 0);
  EXPECT_EQ(panel->m_nOldItem, 6);
  EXPECT_EQ(panel->m_nTurnDir, 1);
  std::vector<int> offsets{panel->m_nTurnOffset};
  for (int i = 0; i < 10; ++i) {
    Step();
    offsets.push_back(panel->m_nTurnOffset);
  }
  EXPECT_TRUE(offsets.front() == 640 || offsets.front() == 576) << offsets.front();
  EXPECT_EQ(offsets.back(), 0);
  EXPECT_EQ(panel->m_nTurnDir, 0);
  EXPECT_EQ(panel->m_nOldItem, -1);
  ClickAt(PagePoint(0));
  EXPECT_EQ(panel->GetItem(), 6);
  EXPECT_EQ(panel->m_nTurnDir, 2);
  // Mid-turn (Prev): the new page comes from the right, the old one leaves to the left.
  while (panel->m_nTurnOffset > 320) Step();
  EXPECT_EQ(panel->m_nTurnOffset, 320);
  EXPECT_GT(PaintedIn(RECT{330, 120, 400, 200}), 0);
  Step(5);

  // "AddItem" 2 owns item 2 of list 0 and opens the record on it; Next then skips the
  // unowned items both ways round.
  court->Command(1, 2);
  EXPECT_TRUE(s_CourtRecord0.lpItems[2].bOwned);
  EXPECT_EQ(panel->GetList(), 0);
  EXPECT_EQ(panel->GetItem(), 2);
  EXPECT_FALSE(panel->m_bPresentMode);
  EXPECT_EQ(court->m_nRecordState, 1);
  panel->Next();
  EXPECT_EQ(panel->GetItem(), 0);
  panel->Next();
  EXPECT_EQ(panel->GetItem(), 2);
  panel->Prev();
  EXPECT_EQ(panel->GetItem(), 0);
  // A picture that is not in list 0 adds nothing.
  court->Command(1, 7);
  EXPECT_EQ(CountOwnedItems(0), 2);
}

// The record opened for presenting shows the present button; a click on it closes the record,
// tells the interpreter the shown item's number and brings the lawyer's objection on the
// panel's tenth move after it.
TEST_F(CourtTest, PresentingReachesTheInterpreterWithTheItemsNumber) {
  court->Command(1, 2);
  Step(20);
  Click(200, 150);
  Step(20);
  ASSERT_EQ(court->m_nRecordState, 0);
  // Presenting outside present mode does nothing.
  panel->Present(0, 0);
  scenario.calls.clear();

  court->Command(0, 0);
  EXPECT_TRUE(panel->m_bPresentMode);
  EXPECT_TRUE(header->m_bButton);
  EXPECT_EQ(court->m_nRecordState, 1);
  // The record opens on the item last shown: the clock (item 2).
  EXPECT_EQ(panel->GetItem(), 2);
  Step(20);
  const RECT button = header->GetButtonRect();
  EXPECT_EQ(button.left, 184);
  EXPECT_EQ(button.top, 4 + 16);
  EXPECT_GT(LightIn(RECT{button.left + 8, button.top + 16, button.left + 90, button.top + 40}), 30);
  // The header holds the button and meets the page: nothing behind shows between them, not
  // even at the corners where they join.
  EXPECT_EQ(PaintedIn(RECT{0, 66, 400, 96}), 400 * 30);
  Click(button.left + 40, button.top + 20);
  EXPECT_THAT(scenario.calls, ElementsAre("OnCourtEvent 0 0", "OnCourtEvent 1 0", "OnCourtEvent 2 2"));
  EXPECT_EQ(court->m_nRecordState, 0);
  std::vector<CObjectCutIn*> cuts;
  int moves = 0;
  while (cuts.empty() && moves < 20) {
    Step();
    ++moves;
    cuts = All<CObjectCutIn>(OBJECT_CUTIN);
  }
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_GE(moves, 8);
  EXPECT_LE(moves, 10);
  EXPECT_EQ(cuts[0]->m_nKind, 1);
  EXPECT_EQ(cuts[0]->m_nSpeaker, 0);
  EXPECT_EQ(cuts[0]->m_ptPos.x, 32);
  Step(60);
  EXPECT_TRUE(All<CObjectCutIn>(OBJECT_CUTIN).empty());
}

// Item 1 of list 0 has a detail picture: its detail button shows it over everything until the
// next click anywhere.
TEST_F(CourtTest, DetailPictureShowsUntilTheNextClick) {
  court->Command(1, 1);
  Step(20);
  EXPECT_GT(PaintedIn(RECT{court->m_nX - 228, court->m_nY, court->m_nX - 132, court->m_nY + 48}), 96 * 48 / 2);
  ClickAt(DetailPoint());
  ASSERT_NE(court->m_lpDetailPlane, nullptr);
  EXPECT_EQ(court->m_nLayer, 4);
  EXPECT_TRUE(court->HitTest(5, 5));
  const COLORREF paper = target->GetPixel(10, 300);
  EXPECT_GT(GetRValue(paper), 200);
  EXPECT_GT(GetGValue(paper), 200);
  const int state = court->m_nRecordState;
  // The click that closes the picture does nothing else: not on the court button, not on the
  // record's page (which would close the record), not on the present button.
  panel->SetPresentMode(true);
  const RECT page = ::court::AnimRect(panel->m_SizeAnim, panel->m_nX, panel->m_nY);
  const RECT present = header->GetButtonRect();
  const POINT points[] = {ButtonPoint(),
                          {(page.left + page.right) / 2, (page.top + page.bottom) / 2},
                          {(present.left + present.right) / 2, (present.top + present.bottom) / 2}};
  scenario.calls.clear();
  for (const POINT& p : points) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    if (!court->m_lpDetailPlane) ClickAt(DetailPoint());
    ASSERT_NE(court->m_lpDetailPlane, nullptr);
    ClickAt(p);
    Step(20);
    EXPECT_EQ(court->m_lpDetailPlane, nullptr);
    EXPECT_EQ(court->m_nLayer, 2);
    EXPECT_EQ(court->m_nRecordState, state);
  }
  EXPECT_TRUE(scenario.calls.empty()) << ::testing::PrintToString(scenario.calls);
  panel->SetPresentMode(false);
  // Item 0 has no detail: no detail button.
  panel->SetItem(0);
  Step();
  EXPECT_EQ(PaintedIn(RECT{court->m_nX - 228, court->m_nY, court->m_nX - 132, court->m_nY + 48}), 0);
  EXPECT_FALSE(court->HitTest(DetailPoint().x, DetailPoint().y));
}

// The statement cursor: the forward arrow turns the page, the back arrow jumps to the back
// label and closes the input gate for 5 frames; while the gate is closed the arrows neither
// show nor take clicks. The court's hit test covers what its clicks act on.
TEST_F(CourtTest, OrderCursorArrows) {
  const POINT back = {-4 + 10, 388 + 10}, forward = {604 + 10, 388 + 10};
  court->OrderCursor(3);
  Step();
  EXPECT_GT(PaintedIn(RECT{0, 388, 28, 412}), 0);
  EXPECT_GT(PaintedIn(RECT{604, 388, 636, 412}), 0);
  // No back label yet: the back arrow takes no click.
  EXPECT_FALSE(court->HitTest(back.x, back.y));
  ClickAt(back);
  EXPECT_TRUE(scenario.calls.empty());
  EXPECT_TRUE(court->HitTest(forward.x, forward.y));
  ClickAt(forward);
  EXPECT_THAT(scenario.calls, ElementsAre("NextMessage"));
  court->OrderCursorBackLabel("again");
  EXPECT_TRUE(court->HitTest(back.x, back.y));
  ClickAt(back);
  EXPECT_THAT(scenario.calls, ElementsAre("NextMessage", "GotoLabel again"));
  EXPECT_FALSE(scenario.inputEnabled);
  EXPECT_EQ(scenario.inputWait, 5);
  Step();
  EXPECT_EQ(PaintedIn(RECT{604, 388, 636, 412}), 0);
  EXPECT_FALSE(court->HitTest(forward.x, forward.y));
  ClickAt(forward);
  EXPECT_EQ(scenario.calls.size(), 2u);
  scenario.inputEnabled = true;
  // Mode 1 has only the forward arrow, mode 2 only the back arrow, 0 none.
  const struct {
    int mode;
    bool back, forward;
  } modes[] = {{1, false, true}, {2, true, false}, {0, false, false}};
  for (const auto& m : modes) {
    court->OrderCursor(m.mode);
    Step();
    EXPECT_EQ(court->HitTest(back.x, back.y), m.back) << m.mode;
    EXPECT_EQ(court->HitTest(forward.x, forward.y), m.forward) << m.mode;
    EXPECT_EQ(PaintedIn(RECT{0, 388, 28, 412}) > 0, m.back) << m.mode;
    EXPECT_EQ(PaintedIn(RECT{604, 388, 636, 412}) > 0, m.forward) << m.mode;
  }
  // The record button's rectangle is the button's picture at the object's place.
  RECT rc;
  court->GetHitRect(&rc);
  EXPECT_EQ(rc.left, court->m_nX);
  EXPECT_EQ(rc.top, court->m_nY);
  EXPECT_EQ(rc.right - rc.left, 96);
  EXPECT_EQ(rc.bottom - rc.top, 48);
  EXPECT_FALSE(court->HitTest(rc.left, rc.top + 10));
  EXPECT_TRUE(court->HitTest(rc.left + 1, rc.top + 10));
  // The scene keeps a click on its edges from the text too, x0 <= x <= x0 + width; not
  // beyond them.
  const struct {
    int x, y;
    bool over;
  } edges[] = {{rc.left, rc.top, true},          {rc.right, rc.bottom, true},     {rc.left, rc.bottom, true},
               {rc.left - 1, rc.top + 10, false}, {rc.right + 1, rc.top + 10, false}, {rc.left + 10, rc.top - 1, false},
               {rc.left + 10, rc.bottom + 1, false}};
  for (const auto& e : edges) EXPECT_EQ(court->IsOver(e.x, e.y), e.over) << e.x << "," << e.y;
  // The page buttons count only while the record is open.
  EXPECT_FALSE(court->HitTest(PagePoint(0).x, PagePoint(0).y));
  ClickAt(ButtonPoint());
  EXPECT_TRUE(court->HitTest(PagePoint(0).x, PagePoint(0).y));
}

// The prosecutor's item builds up over 8 frames to the whole picture, is reused by the next
// "ProsecutorItemShow" and fades out and hides itself on "ProsecutorItemHide".
TEST_F(CourtTest, ItemWindowBuildsUpWholeAndTakesItselfDown) {
  court->Command(2, 5);
  std::vector<CObjectItemWindow*> windows = All<CObjectItemWindow>(OBJECT_ITEMWINDOW);
  ASSERT_EQ(windows.size(), 1u);
  CObjectItemWindow* window = windows[0];
  EXPECT_EQ(window->m_ptPos.x, 16);
  EXPECT_EQ(window->m_nPicture, 5);
  const RECT area = {16, 16, 16 + 400, 16 + 160};
  const int whole = 400 * 160 - 16;  // the page's rounded corners stay black
  std::vector<int> phases;
  for (int frame = 1; frame <= 9; ++frame) {
    Step();
    phases.push_back(window->m_Fade.Get());
  }
  EXPECT_THAT(phases, ElementsAre(32, 64, 96, 128, 160, 192, 224, 256, 256));
  EXPECT_GE(PaintedIn(area), whole);
  court->Command(2, 6);
  EXPECT_EQ(All<CObjectItemWindow>(OBJECT_ITEMWINDOW), windows);
  EXPECT_EQ(window->m_nPicture, 6);
  court->Command(3, 0);
  for (int frame = 1; frame <= 4; ++frame) Step();
  EXPECT_EQ(window->m_Fade.Get(), 128);
  EXPECT_GT(PaintedIn(area), 0);
  EXPECT_LT(PaintedIn(area), whole);
  Step(4);
  EXPECT_FALSE(window->CSpriteDrawable::IsVisible());
  EXPECT_EQ(PaintedIn(area), 0);
}

// A picture number past the list, shown for a second of frames: the picture cache, asked for it
// every frame, says so once.
TEST_F(CourtTest, ItemPastThePictureListIsOneLogLine) {
  const int count = app.GetDataLoader()->GetCount();
  LogTail shown;
  court->Command(2, count + 3);
  Step(24);
  EXPECT_EQ(shown.Lines(), std::vector<std::string>{"CPlaneCache::GetPlaneで、番号(" + std::to_string(count + 3) +
                                                    ")がリストの範囲外(" + std::to_string(count) + "個)"});
}

// A factory that cannot make the record panel, and an interface without interpreter: every
// use of the missing parts is skipped.
class NoPanelFactory : public CMyObjectFactory {
 public:
  explicit NoPanelFactory(CAppMain* app) : CMyObjectFactory(app, Table()) {}
  static const ObjectMaker* Table() {
    static ObjectMaker table[OBJECT_MAX];
    for (int i = 0; i < OBJECT_MAX; ++i) table[i] = GetMakerTable()[i];
    table[OBJECT_COURTRECORDLIST] = nullptr;
    return table;
  }
};

TEST_F(CourtTest, MissingPanelOrInterpreterIsSkipped) {
  CRingPtr<CMyObjectFactory> noPanel(new NoPanelFactory(&app));
  app.m_lpObjectFactory = &noPanel;
  auto* lonely = Start<CObjectCourt>(OBJECT_COURT, 495, 200);
  ASSERT_NE(lonely, nullptr);
  Step(2);
  EXPECT_EQ(lonely->GetRecordList(), nullptr);
  lonely->Command(0, 0);
  lonely->Command(1, 3);
  EXPECT_EQ(lonely->m_nRecordState, 0);
  EXPECT_TRUE(s_CourtRecord0.lpItems[3].bOwned);
  Click(495 + 48, 200 + 24);
  EXPECT_EQ(lonely->m_nRecordState, 0);
  lonely->SetScenario(nullptr);
  lonely->Wait(0, 0);
  lonely->Objection(1, 0);
  lonely->OrderCursor(3);
  lonely->OrderCursorBackLabel("x");
  Click(614, 398);
  Step(60);
  app.m_lpObjectFactory = &factory;
  // The first court's panel follows its interface's interpreter.
  court->SetScenario(nullptr);
  EXPECT_EQ(panel->m_lpScenario, nullptr);
  court->Command(0, 0);
  Step(20);
  panel->Present(0, 0);
  Step(20);
  EXPECT_TRUE(scenario.calls.empty());
}

}  // namespace
