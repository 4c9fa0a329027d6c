// Every courtroom object type comes from the factory and draws its pictures from the demo
// data's sprite sets; the message window's tiles sit after the motions of the others.
#include "CourtTestSupport.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCourtRecordType.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectItemWindow.h"
#include "game/objects/CObjectMessageWindow.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/ObjectType.h"

#include <functional>

namespace {

using FactoryDemoTest = court_test::CourtTest;

TEST_F(FactoryDemoTest, EveryCourtTypeIsMadeAndDrawsFromTheDemoSprites) {
  struct Case {
    int type;
    int x, y;
    std::function<void(CGameObject*)> setUp;
    int frames;
    RECT painted;  // where its picture must cover at least a fifth of the pixels
  };
  const Case cases[] = {
      {OBJECT_TESTIMONYSTART, 115, 187, [](CGameObject* o) { static_cast<CObjectWindow*>(o)->SetLife(0, 60); }, 16,
       {115, 187, 315, 235}},
      // The demo's sheet draws the mark under the thrust button and the gauge's units clear
      // of the record header's shadow: 480, 48 and 16, 0 from the objects' places.
      {OBJECT_UNDERTESTIMONY, 16, 16, nullptr, 1, {502, 70, 522, 90}},
      {OBJECT_INTERROGATIONSTART, 115, 187, [](CGameObject* o) { static_cast<CObjectWindow*>(o)->SetLife(0, 60); },
       20, {133, 251, 330, 300}},
      {OBJECT_CUTIN, 358, 25,
       [](CGameObject* o) {
         o->m_nKind = 1;
         static_cast<CObjectWindow*>(o)->SetLife(5, 50);
       },
       30, {358 + 60, 25 + 60, 358 + 190, 25 + 140}},
      {OBJECT_COURTRECORDTYPE, 0, 4, [](CGameObject* o) { static_cast<CObjectCourtRecordType*>(o)->ShowButton(true); },
       1, {0, 4, 400, 44}},
      {OBJECT_COURTRECORDLIST, 0, 86, nullptr, 1, {0, 86, 400, 246}},
      {OBJECT_COURT, 495, 316, nullptr, 1, {495, 316, 591, 364}},
      {OBJECT_SHAKE, 4, 4, nullptr, 1, {4, 4, 100, 52}},
      {OBJECT_THRUST, 466, 4, nullptr, 1, {466, 4, 562, 52}},
      {OBJECT_SENTIMENT, 396, 4, nullptr, 1, {412, 4, 428, 36}},
      {OBJECT_ITEMWINDOW, 16, 16,
       [](CGameObject* o) {
         auto* w = static_cast<CObjectItemWindow*>(o);
         w->m_nPicture = 3;
         w->Show();
       },
       8, {16, 16, 416, 176}},
      {OBJECT_SELECT, 120, 100,
       [](CGameObject* o) {
         auto* s = static_cast<CObjectSelect*>(o);
         s->AddSelectItem(0, "A");
         s->Start();
       },
       21, {120, 100, 520, 148}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CGameObject* o = app.CreateObject(c.type);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_nType, c.type);
    EXPECT_EQ(o->m_nState, CGameObject::eState_None);
    if (auto* w = dynamic_cast<CObjectWindow*>(o)) w->SetScenario(&scenario);
    o->SetPos(c.x, c.y);
    o->CSpriteDrawable::SetVisible(c.type != OBJECT_SELECT);
    if (c.setUp) c.setUp(o);
    o->m_nState = CGameObject::eState_Start;
    Step(c.frames);
    const RECT& r = c.painted;
    EXPECT_GT(PaintedIn(r), (r.right - r.left) * (r.bottom - r.top) / 5);
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
  }
  // Every picture came from the demo's sets without a load failure.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("失敗"), std::string::npos) << line;
}

TEST_F(FactoryDemoTest, CourtObjectsTakeTheirMotionsFromTheSets) {
  auto* court = Make<CObjectCourt>(OBJECT_COURT);
  auto* select = Make<CObjectSelect>(OBJECT_SELECT);
  auto* cut = Make<CObjectCutIn>(OBJECT_CUTIN);
  ASSERT_TRUE(court && select && cut);
  const struct {
    CSpriteAnimation* anim;
    int set, motion;
  } anims[] = {{&court->m_ButtonAnim, 1, 4},     {&court->m_LabelAnim, 2, 3},      {&court->m_SubButtonAnim, 1, 6},
               {&court->m_SubLabelAnim[1], 2, 5}, {&court->m_DetailLabelAnim, 2, 0}, {&court->m_ArrowAnim[0], 1, 25},
               {&court->m_ArrowAnim[1], 1, 26},   {&select->m_FrameAnim, 1, 23},    {&cut->GetAnim(), 3, 0}};
  for (const auto& a : anims) {
    EXPECT_EQ(a.anim->GetMotionTable(), Set(a.set));
    EXPECT_EQ(a.anim->GetMotionNo(), a.motion);
    EXPECT_NE(a.anim->GetFrame(), nullptr);
  }
}

// The message window's frame tiles and tails are motions 27 to 48 of set 1; its type-3 mark
// keeps motions 0 and 1.
TEST_F(FactoryDemoTest, MessageWindowTilesFollowTheOtherMotionsOfTheSet) {
  auto* win = Make<CObjectMessageWindow>(OBJECT_MESSAGEWINDOW);
  ASSERT_NE(win, nullptr);
  const int g = CObjectMessageWindow::kGroupSize;
  const struct {
    int piece, motion;
  } pieces[] = {{0, 27},         {8, 35},          {9, 45},         {10, 46},        {g + 0, 36},
                {g + 8, 44},     {g + 9, 45},      {2 * g + 0, 27}, {2 * g + 9, 47}, {2 * g + 10, 48}};
  for (const auto& p : pieces) {
    EXPECT_EQ(win->m_FrameParts[p.piece].GetMotionTable(), Set(1)) << p.piece;
    EXPECT_EQ(win->m_FrameParts[p.piece].GetMotionNo(), p.motion) << p.piece;
    EXPECT_NE(win->m_FrameParts[p.piece].GetFrame(), nullptr) << p.piece;
  }
  EXPECT_EQ(win->m_MarkFront.GetMotionNo(), 0);
  EXPECT_EQ(win->m_MarkBack.GetMotionNo(), 1);
}

}  // namespace
