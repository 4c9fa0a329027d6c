// The shake and thrust buttons and the sentiment gauge on the demo data.
#include "CourtTestSupport.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectSentiment.h"
#include "game/objects/CObjectShake.h"
#include "game/objects/CObjectThrust.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/ObjectType.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using court_test::CourtTest;
using ::testing::ElementsAre;

int CountType(int nType) {
  int n = 0;
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p))
    if (auto* g = dynamic_cast<CGameObject*>(p); g && g->m_bAlive && g->m_nType == nType) ++n;
  return n;
}

using ButtonTest = CourtTest;

// Show slides a button from y -76 to y 4 in 10 frames; clicks count only once the 20-frame
// slide count has run out.
TEST_F(ButtonTest, ShowSlidesDownAndClicksWaitForTheSlideToEnd) {
  CObjectShake* shake = Start<CObjectShake>(OBJECT_SHAKE, 4, -76);
  ASSERT_NE(shake, nullptr);
  shake->Show();
  const struct {
    int frame, y;
  } timeline[] = {{1, -68}, {2, -60}, {9, -4}, {10, 4}, {11, 4}, {20, 4}};
  int frame = 0;
  for (const auto& t : timeline) {
    Step(t.frame - frame);
    frame = t.frame;
    EXPECT_EQ(shake->m_nY, t.y) << "frame " << t.frame;
  }
  // Frame 20 has counted the slide down to 0 only at its end: a click there is ignored.
  RECT rc;
  shake->GetHitRect(&rc);
  EXPECT_EQ(rc.left, 4 + 8);
  EXPECT_EQ(rc.top, 4 + 8);
  EXPECT_EQ(rc.right - rc.left, 96);
  EXPECT_EQ(rc.bottom - rc.top, 48);
  EXPECT_TRUE(scenario.calls.empty());
  shake->Hide();
  Click(rc.left + 10, rc.top + 10);
  EXPECT_TRUE(scenario.calls.empty());
  Step(19);
  EXPECT_EQ(shake->m_nY, -76);
}

// While the interpreter skips, pages turn every frame: Show and Hide end their slide at
// once, so that the next frame draws the button in its place, taking clicks, or nowhere on
// screen. A slide running when skip comes on ends on the next move.
TEST_F(ButtonTest, WhileSkippingTheSlideEndsAtOnce) {
  CObjectShake* shake = Start<CObjectShake>(OBJECT_SHAKE, 4, -76);
  CObjectThrust* thrust = Start<CObjectThrust>(OBJECT_THRUST, 466, -76);
  ASSERT_TRUE(shake && thrust);
  Step();
  scenario.skip = true;
  shake->Show();
  thrust->Show();
  EXPECT_EQ(shake->m_nY, 4);
  EXPECT_EQ(thrust->m_nY, 4);
  Draw();
  EXPECT_GT(PaintedIn(RECT{12, 12, 108, 60}), 96 * 48 / 2);
  EXPECT_GT(PaintedIn(RECT{474, 12, 570, 60}), 96 * 48 / 2);
  Click(12, 30);
  Click(474, 12);
  EXPECT_THAT(scenario.calls, ElementsAre("OnShake", "OnThrust 0 0"));
  shake->Hide();
  thrust->Hide();
  Draw();
  EXPECT_EQ(PaintedIn(RECT{0, 0, 640, 80}), 0);
  Step();
  EXPECT_EQ(shake->m_nY, -76);
  // Not skipping, a slide takes its frames; skip coming on ends it.
  scenario.skip = false;
  shake->Show();
  Step(2);
  EXPECT_EQ(shake->m_nY, -60);
  scenario.skip = true;
  Step();
  EXPECT_EQ(shake->m_nY, 4);
  EXPECT_EQ(shake->m_nSlideIn, 0);
  scenario.calls.clear();
  Click(60, 36);
  EXPECT_THAT(scenario.calls, ElementsAre("OnShake"));
}

// One press, held for several frames, presses the witness once and brings one "wait" cut-in
// of the lawyer, on the tenth move after the click.
TEST_F(ButtonTest, ShakingReachesTheInterpreterOncePerPress) {
  CObjectShake* shake = Start<CObjectShake>(OBJECT_SHAKE, 4, -76);
  ASSERT_NE(shake, nullptr);
  shake->Show();
  Step(21);
  RECT rc;
  shake->GetHitRect(&rc);
  Point(rc.left + 20, rc.top + 20);
  Button(true);
  Step(3);
  Button(false);
  EXPECT_THAT(scenario.calls, ElementsAre("OnShake"));
  Step(6);
  EXPECT_EQ(CountType(OBJECT_CUTIN), 0);
  Step(1);
  ASSERT_EQ(CountType(OBJECT_CUTIN), 1);
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    auto* cut = dynamic_cast<CObjectCutIn*>(p);
    if (!cut) continue;
    EXPECT_EQ(cut->m_nKind, 0);
    EXPECT_EQ(cut->m_nSpeaker, 0);
    EXPECT_EQ(cut->m_ptPos.x, 32);
    EXPECT_EQ(cut->m_ptPos.y, 25);
  }
  // A second press is a second shake.
  Click(rc.left + 20, rc.top + 20);
  EXPECT_THAT(scenario.calls, ElementsAre("OnShake", "OnShake"));
}

// The thrust button's hit rectangle is the one its own click test uses: each of its pixels,
// its top row and left column too, takes the click; just outside nothing happens.
TEST_F(ButtonTest, ThrustHitRectangleIsWhereItsClicksCount) {
  CObjectThrust* thrust = Start<CObjectThrust>(OBJECT_THRUST, 466, -76);
  ASSERT_NE(thrust, nullptr);
  thrust->Show();
  Step(21);
  RECT rc;
  thrust->GetHitRect(&rc);
  EXPECT_EQ(rc.left, 466 + 8);
  EXPECT_EQ(rc.top, 4 + 8);
  int w = 0, h = 0;
  thrust->GetSize(&w, &h);
  EXPECT_EQ(rc.right - rc.left, w);
  EXPECT_EQ(rc.bottom - rc.top, h);
  const struct {
    int x, y;
    bool hit;
  } points[] = {{rc.left, rc.top + 5, true},      {rc.left + 5, rc.top, true},       {rc.left, rc.top, true},
                {rc.right - 1, rc.bottom - 1, true}, {rc.left - 1, rc.top + 5, false},  {rc.left + 5, rc.top - 1, false},
                {rc.right, rc.top + 5, false},       {rc.left + 5, rc.bottom, false}};
  for (const auto& p : points) {
    EXPECT_EQ(thrust->HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
    scenario.calls.clear();
    Click(p.x, p.y);
    Step();
    EXPECT_EQ(scenario.calls.size(), p.hit ? 1u : 0u) << p.x << "," << p.y;
    if (p.hit) EXPECT_EQ(scenario.calls[0], "OnThrust 0 0");
  }
}

// Both buttons draw the button picture with its lettering; hidden, nothing.
TEST_F(ButtonTest, ButtonsDrawTheirPictures) {
  CObjectShake* shake = Start<CObjectShake>(OBJECT_SHAKE, 4, 4);
  CObjectThrust* thrust = Start<CObjectThrust>(OBJECT_THRUST, 466, 4, false);
  ASSERT_TRUE(shake && thrust);
  Step();
  EXPECT_EQ(shake->m_ButtonAnim.GetMotionTable(), Set(1));
  EXPECT_EQ(shake->m_LabelAnim.GetMotionTable(), Set(2));
  // The demo's button stands 8 pixels right of and below the object's place.
  EXPECT_GT(PaintedIn(RECT{12, 12, 108, 60}), 96 * 48 / 2);
  EXPECT_EQ(PaintedIn(RECT{466, 4, 586, 76}), 0);
  thrust->CSpriteDrawable::SetVisible(true);
  Step();
  EXPECT_GT(PaintedIn(RECT{474, 12, 570, 60}), 96 * 48 / 2);
  // The lettering stands on the button, clear of its border.
  EXPECT_GT(LightIn(RECT{12 + 20, 12 + 12, 12 + 90, 12 + 40}), 40);
  EXPECT_GT(LightIn(RECT{474 + 20, 12 + 12, 474 + 90, 12 + 40}), 40);
}

// A click acts where the button is drawn, from its first drawn row and column to its last
// drawn pixel, and not on its drop shadow just outside; the scene keeps a click on either
// from the text (IsOver), and nothing beyond them. The drawn button is found in the picture
// (its face and border are light green or white; the shadow is dark).
TEST_F(ButtonTest, ButtonsActWhereTheyAreDrawnAndNotOnTheirShadow) {
  CObjectShake* shake = Start<CObjectShake>(OBJECT_SHAKE, 4, -76);
  CObjectThrust* thrust = Start<CObjectThrust>(OBJECT_THRUST, 466, -76);
  ASSERT_TRUE(shake && thrust);
  shake->Show();
  thrust->Show();
  Step(21);
  const struct {
    const char* name;
    int x;
    const char* call;
  } buttons[] = {{"shake", 4, "OnShake"}, {"thrust", 466, "OnThrust 0 0"}};
  for (const auto& b : buttons) {
    RECT drawn{640, 480, -1, -1};  // first and last drawn pixel
    for (int y = 0; y < 120; ++y)
      for (int x = std::max(b.x - 20, 0); x < b.x + 140; ++x)
        if (GetGValue(target->GetPixel(x, y)) > 100) {
          drawn.left = std::min<LONG>(drawn.left, x);
          drawn.top = std::min<LONG>(drawn.top, y);
          drawn.right = std::max<LONG>(drawn.right, x);
          drawn.bottom = std::max<LONG>(drawn.bottom, y);
        }
    ASSERT_EQ(drawn.right - drawn.left + 1, 96) << b.name;
    ASSERT_EQ(drawn.bottom - drawn.top + 1, 48) << b.name;
    // Just past the last drawn pixel lies the shadow.
    ASSERT_TRUE(Painted(drawn.right + 2, drawn.bottom + 2)) << b.name;
    // The shadow's last row and column, 8 pixels beyond the button's.
    ASSERT_TRUE(Painted(drawn.right + 8, drawn.bottom + 8)) << b.name;
    ASSERT_FALSE(Painted(drawn.right + 9, drawn.bottom + 9)) << b.name;
    const struct {
      int x, y;
      bool acts, over;
    } points[] = {
        {drawn.left, drawn.top + 10, true, true},         {drawn.left + 10, drawn.top, true, true},
        {drawn.left + 1, drawn.top + 1, true, true},      {drawn.left, drawn.bottom - 10, true, true},
        {drawn.right, drawn.top + 10, true, true},        {drawn.right, drawn.bottom, true, true},
        {drawn.right + 1, drawn.bottom + 1, false, true}, {drawn.right + 8, drawn.bottom + 8, false, true},
        {drawn.right + 4, drawn.top + 20, false, true},   {drawn.left + 20, drawn.bottom + 4, false, true},
        {drawn.right + 10, drawn.bottom + 10, false, false}, {drawn.right + 10, drawn.top + 20, false, false},
        {drawn.left - 1, drawn.top + 10, false, false},   {drawn.left + 10, drawn.top - 1, false, false},
    };
    for (const auto& p : points) {
      const bool over = b.x == 4 ? shake->IsOver(p.x, p.y) : thrust->IsOver(p.x, p.y);
      EXPECT_EQ(over, p.over) << b.name << " at " << p.x << "," << p.y;
      scenario.calls.clear();
      Click(p.x, p.y);
      if (p.acts) {
        EXPECT_THAT(scenario.calls, ElementsAre(b.call)) << b.name << " at " << p.x << "," << p.y;
      } else {
        EXPECT_TRUE(scenario.calls.empty()) << b.name << " at " << p.x << "," << p.y;
      }
      Step(12);  // a shake's cut-in comes and the next click is a fresh one
    }
  }
}

// The three rectangle tests of the interface: strictly inside, on a pixel (the right and
// bottom edges are outside), and with the edges (an empty rectangle covers nothing).
TEST(CourtRectTest, InsideOnAPixelAndOverWithTheEdges) {
  const RECT rc{10, 20, 14, 23};
  const struct {
    int x, y;
    bool inside, pixel, over;
  } points[] = {
      {11, 21, true, true, true},   {10, 21, false, true, true},  {11, 20, false, true, true},
      {13, 22, true, true, true},   {14, 21, false, false, true}, {11, 23, false, false, true},
      {14, 23, false, false, true}, {9, 21, false, false, false}, {11, 19, false, false, false},
      {15, 21, false, false, false}, {11, 24, false, false, false},
  };
  for (const auto& p : points) {
    EXPECT_EQ(::court::IsInside(rc, p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(::court::IsOnPixel(rc, p.x, p.y), p.pixel) << p.x << "," << p.y;
    EXPECT_EQ(::court::IsOver(rc, p.x, p.y), p.over) << p.x << "," << p.y;
  }
  for (const RECT& empty : {RECT{10, 20, 10, 20}, RECT{10, 20, 14, 20}, RECT{14, 20, 10, 23}}) {
    EXPECT_FALSE(::court::IsOver(empty, 10, 20));
    EXPECT_FALSE(::court::IsOnPixel(empty, 10, 20));
  }
}

TEST_F(ButtonTest, GaugeLosesAUnitPerDecAndReportsZeroWhenEmpty) {
  CObjectSentiment* gauge = Start<CObjectSentiment>(OBJECT_SENTIMENT, 396, 4);
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->GetCount(), 5);
  gauge->Inc();
  EXPECT_EQ(gauge->GetCount(), 5);
  // The demo's sheet draws each unit 16 pixels right of its place, clear of the record header.
  for (int left = 5; left >= 0; --left) {
    Step();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Painted(396 + 48 * i + 16 + 8, 4 + 16), i < left) << "unit " << i << " with " << left << " left";
    EXPECT_EQ(gauge->GetCount(), left);
    gauge->Dec();
  }
  EXPECT_EQ(gauge->GetCount(), 0);
  gauge->Inc();
  EXPECT_EQ(gauge->GetCount(), 1);
}

// MarkOut steps the gauge 190 pixels left at 32 a frame; MarkIn brings it back; Show and
// Hide slide it down and up as the buttons.
TEST_F(ButtonTest, GaugeSlidesAndSteps) {
  CObjectSentiment* gauge = Start<CObjectSentiment>(OBJECT_SENTIMENT, 396, -76);
  ASSERT_NE(gauge, nullptr);
  gauge->Show();
  gauge->MarkOut();
  const struct {
    int frame, x, y;
  } timeline[] = {{1, 364, -68}, {2, 332, -60}, {5, 236, -36}, {6, 206, -28}, {7, 206, -20}, {10, 206, 4}, {12, 206, 4}};
  int frame = 0;
  for (const auto& t : timeline) {
    Step(t.frame - frame);
    frame = t.frame;
    EXPECT_EQ(gauge->m_nX, t.x) << "frame " << t.frame;
    EXPECT_EQ(gauge->m_nY, t.y) << "frame " << t.frame;
  }
  gauge->MarkIn();
  Step(6);
  EXPECT_EQ(gauge->m_nX, 396);
  EXPECT_TRUE(gauge->IsShown());
  gauge->Hide();
  EXPECT_FALSE(gauge->IsShown());
  Step(10);
  EXPECT_EQ(gauge->m_nY, -76);
}

}  // namespace
