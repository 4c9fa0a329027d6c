// The choice window on the demo data.
#include "CourtTestSupport.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ::testing::ElementsAre;

class SelectTest : public court_test::CourtTest {
 protected:
  void SetUp() override {
    court_test::CourtTest::SetUp();
    MakeSelect();
  }
  void MakeSelect() {
    select = Start<CObjectSelect>(OBJECT_SELECT, 120, 100, false);
    ASSERT_NE(select, nullptr);
    const char* texts[] = {"証人を追及する", "様子を見る", "異議を唱える"};
    for (int i = 0; i < 3; ++i) {
      select->AddSelectItem(i, SJ(texts[i]));
      select->Start();
    }
  }
  // Pixels of the text colour (red 90, green 70, blue 50, with its antialiased edge) in the
  // middle of row i's frame.
  int TextPixels(int i) {
    int n = 0;
    for (int y = 100 + 64 * i + 6; y < 100 + 64 * i + 42; ++y)
      for (int x = 120 + 6; x < 120 + 394; ++x) {
        const COLORREF c = target->GetPixel(x, y);
        n += (GetRValue(c) < 200 && GetBValue(c) < GetRValue(c)) ? 1 : 0;
      }
    return n;
  }
  CObjectSelect* select = nullptr;
};

// Started, the window shows 20 frames later and takes no click before; then each row draws a
// frame with its text centred; the choice under the pointer stands 4 pixels right and down;
// a click reports the choice's number and hides the window on the next frame.
TEST_F(SelectTest, ShowsLaterAndReportsTheClickedChoice) {
  EXPECT_TRUE(select->IsShown());
  Click(120 + 200, 164 + 20);
  Step(17);
  EXPECT_FALSE(select->CSpriteDrawable::IsVisible());
  EXPECT_TRUE(scenario.calls.empty());
  Step();
  ASSERT_TRUE(select->CSpriteDrawable::IsVisible());
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(PaintedIn(RECT{120, 100 + 64 * i, 520, 100 + 64 * i + 48}), 400 * 48 * 9 / 10) << i;
    EXPECT_GT(TextPixels(i), 50) << i;
  }
  // Hover over the second row: it alone is drawn 4 pixels further right.
  Point(120 + 200, 164 + 20);
  Step();
  EXPECT_EQ(select->m_nHover, 1);
  EXPECT_TRUE(Painted(520 + 2, 164 + 24));
  EXPECT_FALSE(Painted(520 + 2, 100 + 24));
  Press(120 + 200, 164 + 20);
  EXPECT_THAT(scenario.calls, ElementsAre("SetSelectResult 2"));
  EXPECT_FALSE(select->IsShown());
  Step();
  EXPECT_FALSE(select->CSpriteDrawable::IsVisible());
  EXPECT_EQ(PaintedIn(RECT{120, 100, 530, 280}), 0);
}

// No choice is taken while the interpreter's input gate is closed, nor without interpreter.
TEST_F(SelectTest, ClosedGateOrNoInterpreterTakesNoChoice) {
  Step(21);
  scenario.inputEnabled = false;
  Click(120 + 200, 100 + 20);
  EXPECT_TRUE(scenario.calls.empty());
  EXPECT_TRUE(select->IsShown());
  scenario.inputEnabled = true;
  select->SetScenario(nullptr);
  Click(120 + 200, 100 + 20);
  EXPECT_TRUE(select->IsShown());
  EXPECT_TRUE(select->CSpriteDrawable::IsVisible());
  select->SetScenario(&scenario);
  Click(120 + 200, 228 + 20);
  EXPECT_THAT(scenario.calls, ElementsAre("SetSelectResult 3"));
  // Indexes outside 0 to 2 are ignored; Hide from outside hides on the next frame.
  select->AddSelectItem(3, "x");
  select->AddSelectItem(-1, "x");
  select->Start();
  Step(21);
  select->Hide();
  Step();
  EXPECT_FALSE(select->CSpriteDrawable::IsVisible());
}

// A menu of two offers two: after a menu of three its third row keeps its frame but neither
// the earlier text nor a click; a menu of two on a window never used before is the same.
TEST_F(SelectTest, AMenuOfTwoOffersTwoAfterAMenuOfThreeAndAlone) {
  auto offersTwo = [this](CObjectSelect* s) {
    const auto menu = [s]() {
      s->AddSelectItem(0, SJ("聞く"));
      s->Start();
      s->AddSelectItem(1, SJ("聞かない"));
      s->Start();
    };
    menu();
    Step(21);
    ASSERT_TRUE(s->CSpriteDrawable::IsVisible());
    EXPECT_GT(TextPixels(0), 50);
    EXPECT_GT(TextPixels(1), 50);
    EXPECT_EQ(TextPixels(2), 0);
    EXPECT_GT(PaintedIn(RECT{120, 228, 520, 228 + 48}), 400 * 48 * 9 / 10);
    // The empty row: no hover, no choice, the window stays.
    Point(120 + 200, 228 + 20);
    Step();
    EXPECT_EQ(s->m_nHover, -1);
    Click(120 + 200, 228 + 20);
    EXPECT_TRUE(scenario.calls.empty());
    EXPECT_TRUE(s->IsShown());
    Click(120 + 200, 164 + 20);
    EXPECT_THAT(scenario.calls, ElementsAre("SetSelectResult 2"));
    scenario.calls.clear();
    // The same menu again on the same page offers the same two.
    menu();
    Step(21);
    EXPECT_EQ(TextPixels(2), 0);
    Click(120 + 200, 228 + 20);
    EXPECT_TRUE(scenario.calls.empty());
    s->Hide();
    Step();
  };
  Step(21);
  Click(120 + 200, 228 + 20);
  EXPECT_THAT(scenario.calls, ElementsAre("SetSelectResult 3"));
  scenario.calls.clear();
  Step();
  {
    SCOPED_TRACE("after a menu of three");
    offersTwo(select);
  }
  auto* alone = Start<CObjectSelect>(OBJECT_SELECT, 120, 100, false);
  ASSERT_NE(alone, nullptr);
  {
    SCOPED_TRACE("alone");
    offersTwo(alone);
  }
}

// The choice window whose fixed-window sprite set is missing: the demo's sprite list with
// that set's definition file pointing nowhere.
class SelectWithoutFrameTest : public SelectTest {
 protected:
  void SetUp() override {
    court_test::CourtTest::SetUp();
    std::ifstream in("data/interface/sprite_define.txt", std::ios::binary);
    std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = list.find("fix_window.txt");
    ASSERT_NE(at, std::string::npos);
    list.replace(at, 3, "no_");
    std::ofstream("sprite_define_no_fix_window.txt", std::ios::binary) << list;
    ASSERT_EQ(app.GetSpriteLoader()->SetListFile("sprite_define_no_fix_window.txt"), 0);
    MakeSelect();
  }
};

// The rows keep their 400 x 45 text boxes: the text is drawn centred in them, the pointer
// hovers them and a click strictly inside one makes the choice, so the page does not hold.
TEST_F(SelectWithoutFrameTest, RowsKeepTheirTextBoxesAndTakeAClick) {
  const auto lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CObjectSelect::OnInitでSPRITE_FIXWINDOWのロードに失敗"), lines.end());
  Step(21);
  ASSERT_TRUE(select->CSpriteDrawable::IsVisible());
  for (int i = 0; i < 3; ++i) {
    const RECT rc = select->GetChoiceRect(i);
    EXPECT_EQ(rc.left, 120) << i;
    EXPECT_EQ(rc.top, 100 + 64 * i) << i;
    EXPECT_EQ(rc.right, 520) << i;
    EXPECT_EQ(rc.bottom, 100 + 64 * i + 45) << i;
    EXPECT_GT(TextPixels(i), 50) << i;
  }
  // On the edges of the second row's box and between the rows: nothing is chosen.
  const POINT misses[] = {{120, 164 + 20}, {520, 164 + 20}, {300, 164}, {300, 164 + 45}, {300, 164 + 52}};
  for (const POINT& p : misses) {
    Click(p.x, p.y);
    EXPECT_EQ(select->m_nHover, -1) << p.x << "," << p.y;
  }
  EXPECT_TRUE(scenario.calls.empty());
  Point(121, 164 + 44);
  Step();
  EXPECT_EQ(select->m_nHover, 1);
  Press(121, 164 + 44);
  EXPECT_THAT(scenario.calls, ElementsAre("SetSelectResult 2"));
  Step();
  EXPECT_FALSE(select->CSpriteDrawable::IsVisible());
}

}  // namespace
