/*
 * Tests CObjectEXShot in three ways. A table of shot-against-shot cases checks OnHit's return
 * value and which shot enters destroy-start, followed by a null hitter and a hit on a wiz. Two
 * clashing shots from opposite sides are flown until they meet, then removed by repeated state
 * updates. A fade trail is checked for the copies it leaves. Objects come from StageTest's Make or
 * a player's CreateShotEx.
 */
#include "game/objects/CObjectEXShot.h"

#include "StageTestSupport.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectEXWiz.h"

#include <gtest/gtest.h>

namespace {

using EXShotTest = StageTest;

TEST_F(EXShotTest, HitRulesBetweenShots) {
  // Each row pits a side-0 target against one hitter; in these rows the result is 1 exactly when
  // the hitter dies.
  struct Case {
    const char* what;
    int hitterSide;
    bool hitterPierces;
    // Strengths are written to m_nHitOption, while the piercing flag goes to m_bHitOption.
    int ownStrength, hitterStrength;
    bool ownClash, hitterClash;
    // Ages are frame counts: 3 and 7 differ by 4 and both shots go, while 0 against 10 removes
    // only the one at 10.
    int ownAge, hitterAge;
    int result;
    bool ownDies, hitterDies;
  } cases[] = {
      {"a stronger piercing shot goes through", 1, true, 5, 10, true, true, 0, 0, 0, true, false},
      {"equal strength falls to the clash rule", 1, true, 5, 5, true, true, 0, 0, 1, true, true},
      {"ages within 4 frames cancel", 1, false, 10, 10, true, true, 3, 7, 1, true, true},
      {"the older hitter goes", 1, false, 10, 10, true, true, 0, 10, 1, false, true},
      {"the older target goes", 1, false, 10, 10, true, true, 10, 0, 0, true, false},
      {"a shot that does not clash passes", 1, false, 10, 10, true, false, 0, 0, 0, false, false},
      {"the same side never hits", 0, true, 5, 10, true, true, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* own = Make<CObjectEXShot>(OBJECT_EXSHOT);
    auto* hitter = Make<CObjectEXShot>(OBJECT_EXSHOT);
    own->SetSide(0);
    hitter->SetSide(c.hitterSide);
    hitter->m_bHitOption = c.hitterPierces;
    own->m_nHitOption = c.ownStrength;
    hitter->m_nHitOption = c.hitterStrength;
    own->m_bClash = c.ownClash;
    hitter->m_bClash = c.hitterClash;
    own->m_nFrameCount = c.ownAge;
    hitter->m_nFrameCount = c.hitterAge;
    // Both are set active directly, so OnHit sees live shots without a Step.
    own->m_nState = hitter->m_nState = CGameObject::eState_Active;
    EXPECT_EQ(own->OnHit(OBJECT_EXSHOT, hitter, 0), c.result);
    EXPECT_EQ(own->m_nState == CGameObject::eState_DestroyStart, c.ownDies);
    EXPECT_EQ(hitter->m_nState == CGameObject::eState_DestroyStart, c.hitterDies);
  }
  auto* own = Make<CObjectEXShot>(OBJECT_EXSHOT);
  // A null hitter yields 0 and is otherwise only required not to fail.
  EXPECT_EQ(own->OnHit(OBJECT_EXSHOT, nullptr, 0), 0);
  auto* wiz = Make<CObjectEXWiz>(OBJECT_EXWIZ);
  wiz->SetSide(1);
  own->SetSide(0);
  // A wiz of the other side returns 0 but still sends the shot into destroy-start.
  EXPECT_EQ(own->OnHit(OBJECT_EXWIZ, wiz, 0), 0);
  EXPECT_EQ(own->m_nState, CGameObject::eState_DestroyStart);
}

TEST_F(EXShotTest, ClashingShotsOfTheTwoSidesMeetAndBothDieOverTwentySteps) {
  auto* left = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  auto* right = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  left->SetSide(0);
  right->SetSide(1);
  auto* a = dynamic_cast<CObjectEXShot*>(left->CreateShotEx(100, 200, 3, 0x01, 1, 4, 0, 0, false, 0, 255, 0, 3));
  auto* b = dynamic_cast<CObjectEXShot*>(right->CreateShotEx(180, 200, 3, 0x01, 1, 4, 0, 256, false, 0, 255, 0, 3));
  ASSERT_TRUE(a && b);
  a->m_bClash = b->m_bClash = true;
  int frames = 0;
  // Steps until a starts destroying, with 40 frames as a cap; b is then expected to be in the same
  // state.
  while (a->m_nState != CGameObject::eState_DestroyStart && frames < 40) {
    Step();
    ++frames;
  }
  // The first move takes up the pattern; then 80 pixels apart, closing at 8 a frame, the
  // 16-pixel sprites overlap in the ninth frame of flight.
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(b->m_nState, CGameObject::eState_DestroyStart);
  const int ida = a->m_nID, idb = b->m_nID;
  int updates = 0;
  // Only the two players should remain; states are advanced and the dead deleted directly, with no
  // drawing in between.
  while (CRegisteredObject::GetObjectCount() > 2 && updates < 100) {
    CGameObject::UpdateStates();
    CRegisteredObject::DeleteDead();
    ++updates;
  }
  // The start steps the counter to 1, destroying steps it on to 20, the step after kills.
  EXPECT_EQ(updates, 21);
  EXPECT_EQ(CGameObject::FindObject(ida), nullptr);
  EXPECT_EQ(CGameObject::FindObject(idb), nullptr);
}

TEST_F(EXShotTest, FadeTrailLeavesSinkingCopiesEverySecondFrame) {
  auto* p = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  auto* s = dynamic_cast<CObjectEXShot*>(p->CreateShotEx(300, 200, 3, 0x01, 1, 0, 0, 0, false, 0, 255, 0, 3));
  ASSERT_NE(s, nullptr);
  s->m_bFadeTrail = true;
  s->m_nTrailSprite = 99;
  s->m_nTrailMotion = 7;
  for (int i = 0; i < 4; ++i) Step();
  // Two copies (frames 0 and 2), each owned by the shot's owner, drawn additively.
  int copies = 0;
  // Scans every registered object and counts only the rise-fade ones.
  for (CRegisteredObject* r = CRegisteredObject::First(); r; r = CRegisteredObject::Next(r)) {
    auto* o = dynamic_cast<CGameObject*>(r);
    if (o->m_nType != OBJECT_RISEFADE) continue;
    ++copies;
    EXPECT_EQ(o->GetOwner(), p);
    EXPECT_EQ(o->m_nDrawMode, 1);
    EXPECT_EQ(o->GetSpriteNo(), 7);
  }
  EXPECT_EQ(copies, 2);
}

}  // namespace
