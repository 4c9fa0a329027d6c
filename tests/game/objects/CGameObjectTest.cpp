/*
 * Tests the game object base class through CountingObject, which counts each handler call and each
 * move and draw, under the ObjectSetTest fixture. A frame is driven by the static walks in the
 * order UpdateStates, MoveAll, then DrawAll for one layer. Every test shares the static ID counter
 * IDCount and the registry that FindObject and DeleteDead search. Tests that leave that state
 * changed, such as the ID test, restore it themselves. The other tests cover position sums, hit
 * and centre rectangles, screen bounds, owner lookup, pause rules and sprite lookup.
 */
#include "game/objects/CGameObject.h"

#include "engine/foundation/CErrorLog.h"
#include "ObjectTestSupport.h"
#include "tests/engine/sprite/SpriteTestSupport.h"
#include "game/app/CAppMain.h"
#include "engine/sprite/CSpriteLoader.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using GameObjectTest = ObjectSetTest;

// IDCount holds the last ID handed out, so each new object takes IDCount + 1. Deleting an object
// removes it from the registry, so FindObject then answers null.
TEST_F(GameObjectTest, NewObjectsTakeConsecutiveIdsAndTheDefaults) {
  auto* a = new CountingObject;
  auto* b = new CountingObject;
  EXPECT_EQ(b->m_nID, a->m_nID + 1);
  EXPECT_EQ(CGameObject::IDCount, b->m_nID);
  EXPECT_EQ(a->m_nState, CGameObject::eState_None);
  EXPECT_EQ(a->m_nLayer, 2);
  EXPECT_TRUE(a->m_bPausable);
  EXPECT_FALSE(a->m_bMoved);
  EXPECT_EQ(CGameObject::FindObject(a->m_nID), a);
  const int id = a->m_nID;
  delete a;
  EXPECT_EQ(CGameObject::FindObject(id), nullptr);
}

// What each state does in one pass of the walks.
struct StateCase {
  int state;
  // The state after one UpdateStates pass; the handler counters still count only the state the
  // object began in.
  int stateAfter;
  bool moved;
  bool drawn;
  // Whether m_bAlive is still set after the pass; only the Destroy case clears it.
  bool aliveAfter;
};

// Each case runs one whole frame on a fresh object. For example, Start becomes Active during the
// update and is then moved and drawn in the same frame. State 1 has no handler, so it is neither
// moved nor drawn.
TEST_F(GameObjectTest, EachStateRunsItsHandlerAndIsMovedAndDrawnAsTheTableSays) {
  const StateCase cases[] = {
      {CGameObject::eState_None, CGameObject::eState_None, false, false, true},
      {1, 1, false, false, true},
      {CGameObject::eState_Start, CGameObject::eState_Active, true, true, true},
      {CGameObject::eState_Active, CGameObject::eState_Active, true, true, true},
      {CGameObject::eState_Pause, CGameObject::eState_Pause, false, true, true},
      {CGameObject::eState_DestroyStart, CGameObject::eState_Destroying, false, true, true},
      {CGameObject::eState_Destroying, CGameObject::eState_Destroying, false, true, true},
      {CGameObject::eState_Destroy, CGameObject::eState_Destroy, false, false, false},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.state);
    auto* o = new CountingObject;
    o->m_nState = c.state;
    o->m_bMoved = true;  // drawn-ness below depends on the state only
    CGameObject::UpdateStates();
    CGameObject::MoveAll();
    CGameObject::DrawAll(2);
    EXPECT_EQ(o->m_nState, c.stateAfter);
    EXPECT_EQ(o->m_bAlive, c.aliveAfter);
    EXPECT_EQ(o->moves, c.moved ? 1 : 0);
    EXPECT_EQ(o->draws, c.drawn ? 1 : 0);
    EXPECT_EQ(o->starts, c.state == CGameObject::eState_Start ? 1 : 0);
    EXPECT_EQ(o->actives, c.state == CGameObject::eState_Active ? 1 : 0);
    EXPECT_EQ(o->pauses, c.state == CGameObject::eState_Pause ? 1 : 0);
    EXPECT_EQ(o->destroyStarts, c.state == CGameObject::eState_DestroyStart ? 1 : 0);
    EXPECT_EQ(o->destroyings, c.state == CGameObject::eState_Destroying ? 1 : 0);
    EXPECT_EQ(o->destroys, c.state == CGameObject::eState_Destroy ? 1 : 0);
    // Removes the case's object so that the next case's walks see only their own object.
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
  }
}

// DrawAll draws only objects that have moved, are visible and sit on the asked layer. An unmoved
// object is skipped because m_bMoved starts false. Drawing a solid object clears its IsSolidNow
// flag for the next frame.
TEST_F(GameObjectTest, DrawAllSkipsUnmovedHiddenAndOtherLayerObjectsAndClearsSolid) {
  auto* unmoved = new CountingObject;
  auto* hidden = new CountingObject;
  auto* other = new CountingObject;
  auto* drawn = new CountingObject;
  for (CountingObject* o : {unmoved, hidden, other, drawn}) o->m_nState = CGameObject::eState_Active;
  hidden->m_bMoved = other->m_bMoved = drawn->m_bMoved = true;
  hidden->SetVisible(false);
  other->m_nLayer = 3;
  drawn->SetSolid(true);
  CGameObject::DrawAll(2);
  EXPECT_EQ(unmoved->draws, 0);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(other->draws, 0);
  EXPECT_EQ(drawn->draws, 1);
  EXPECT_FALSE(drawn->IsSolidNow());
  CGameObject::DrawAll(3);
  EXPECT_EQ(other->draws, 1);
}

// A start handler that requests Destroy still leaves the object Active. The logged message ends
// with the object's type number, here 19, in parentheses.
TEST_F(GameObjectTest, StartHandlerAskingForDestroyIsLoggedAndActivatedAllTheSame) {
  auto* o = new CountingObject;
  o->m_nType = 19;
  o->requestOnStart = CGameObject::eState_Destroy;
  o->m_nState = CGameObject::eState_Start;
  CGameObject::UpdateStates();
  EXPECT_EQ(o->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(ErrorLog.GetLastMessage(),
            std::string(SJ("CGameObject::SetObjectStateでeState_DestroyなのにeState_Activeが設定された(")) + "19)");
}

// An object that starts a child during its own active handler.
class Spawner : public CountingObject {
 public:
  // Makes the child only on the first active pass; later passes only count.
  void OnActive() override {
    CountingObject::OnActive();
    if (!child) {
      child = new CountingObject;
      child->m_nState = eState_Start;
    }
  }
  CountingObject* child = nullptr;
};

// A child started inside UpdateStates has m_bMoved false, so DrawAll skips it. This holds even
// after the next update has made it Active. It is drawn only once MoveAll has run over it.
TEST_F(GameObjectTest, ObjectStartedDuringUpdateIsDrawnOnlyAfterItsFirstMove) {
  auto* spawner = new Spawner;
  spawner->m_nState = CGameObject::eState_Active;
  CGameObject::DrawAll(2);
  CGameObject::UpdateStates();
  ASSERT_NE(spawner->child, nullptr);
  CGameObject::DrawAll(2);
  EXPECT_EQ(spawner->child->draws, 0);
  CGameObject::UpdateStates();
  EXPECT_EQ(spawner->child->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(spawner->child->starts, 1);
  CGameObject::DrawAll(2);
  EXPECT_EQ(spawner->child->draws, 0);
  CGameObject::MoveAll();
  CGameObject::DrawAll(2);
  EXPECT_EQ(spawner->child->draws, 1);
}

// The drawn position is the base plus both offsets: 100 - 10 + 3 = 93 and 50 + 4 - 7 = 47.
// GetPosition returns the base alone. SetPosition(0, 0) replaces the base and keeps the offsets,
// giving -10 + 3 = -7 and 4 - 7 = -3.
TEST_F(GameObjectTest, PositionIsTheSumOfItsParts) {
  auto* o = new CountingObject;
  o->SetPos(100, 50);
  o->SetOffset(-10, 4);
  o->SetOffset2(3, -7);
  EXPECT_EQ(o->m_nX, 93);
  EXPECT_EQ(o->m_nY, 47);
  int x = 0, y = 0;
  o->GetPosition(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  o->GetOffset(&x, &y);
  EXPECT_EQ(x, -10);
  o->GetOffset2(&x, &y);
  EXPECT_EQ(y, -7);
  o->SetPosition(0, 0);
  EXPECT_EQ(o->m_nX, -7);
  EXPECT_EQ(o->m_nY, -3);
}

// Overlap must be strict, because right and bottom edges are exclusive. A rectangle that only
// shares an edge or a corner misses. Clearing m_bHittable makes every test miss.
TEST_F(GameObjectTest, HitTestsNeedPositiveOverlapAndAHittableObject) {
  auto* o = new CountingObject;
  o->SetSize(20, 10);
  o->SetPos(100, 100);  // covers 100..120 x 100..110
  o->m_bHittable = true;
  struct {
    RECT r;
    bool hit;
  } cases[] = {
      {{120, 100, 130, 110}, false},  // shares the right edge
      {{90, 90, 100, 100}, false},    // touches the corner
      {{80, 110, 140, 120}, false},   // shares the bottom edge
      {{119, 109, 130, 120}, true},
      {{105, 95, 106, 101}, true},
      {{0, 0, 640, 480}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(o->IsHit(&c.r, 0), c.hit) << c.r.left << "," << c.r.top;
  }
  o->m_bHittable = false;
  const RECT all = {0, 0, 640, 480};
  EXPECT_FALSE(o->IsHit(&all, 0));
}

// GetCenterRect(n) places an n-wide square at x + (w - n) / 2 with C++ truncation. With n = 16,
// (11 - 16) / 2 = -2 gives 98, and (10 - 16) / 2 = -3 gives 197. GetCenter adds w / 2 and h / 2.
// The hit rectangle runs from the position to position plus size.
TEST_F(GameObjectTest, CentreRectanglesTruncateTowardZero) {
  auto* o = new CountingObject;
  o->SetSize(11, 10);
  o->SetPos(100, 200);
  const RECT* r = o->GetCenterRect(4);
  EXPECT_EQ(r->left, 103);  // 100 + 7 / 2
  EXPECT_EQ(r->top, 203);
  EXPECT_EQ(r->right, 107);
  EXPECT_EQ(r->bottom, 207);
  r = o->GetCenterRect(16);
  EXPECT_EQ(r->left, 98);  // 100 + (-5) / 2
  EXPECT_EQ(r->top, 197);
  int cx = 0, cy = 0;
  o->GetCenter(&cx, &cy);
  EXPECT_EQ(cx, 105);
  EXPECT_EQ(cy, 205);
  r = o->GetHitRect(0);
  EXPECT_EQ(r->right, 111);
  EXPECT_EQ(r->bottom, 210);
}

// On a 640 x 480 screen a 10-wide object counts as out only when x > 640 or x < -10. In other
// words, it is out only once no column can still touch the screen, and the same rule holds
// vertically.
TEST_F(GameObjectTest, OffScreenEdgesAreInclusive) {
  auto* o = new CountingObject;
  o->SetSize(10, 10);
  struct {
    int x, y;
    bool outX, outY;
  } cases[] = {
      {640, 0, false, false}, {641, 0, true, false},  {-10, 0, false, false}, {-11, 0, true, false},
      {0, 480, false, false}, {0, 481, false, true},  {0, -10, false, false}, {0, -11, false, true},
  };
  for (const auto& c : cases) {
    o->SetPos(c.x, c.y);
    EXPECT_EQ(o->IsOutOfScreenX(), c.outX) << c.x << "," << c.y;
    EXPECT_EQ(o->IsOutOfScreenY(), c.outY) << c.x << "," << c.y;
    EXPECT_EQ(o->IsOutOfScreen(), c.outX || c.outY);
  }
}

// Passing null to SetOwner leaves the stored owner in place. GetOwner answers the owner only while
// its state is at most Pause, and answers null once the owner is deleted.
TEST_F(GameObjectTest, OwnersAreFoundOnlyWhileTheyExist) {
  auto* owner = new CountingObject;
  auto* child = new CountingObject;
  child->SetOwner(owner);
  child->SetOwner(nullptr);
  EXPECT_EQ(child->GetOwner(), owner);
  for (int state = CGameObject::eState_None; state <= CGameObject::eState_Destroy; ++state) {
    owner->m_nState = state;
    EXPECT_EQ(child->GetOwner() != nullptr, state <= CGameObject::eState_Pause) << state;
  }
  owner->m_nState = CGameObject::eState_Destroy;
  CGameObject::UpdateStates();
  CRegisteredObject::DeleteDead();
  EXPECT_EQ(child->GetOwner(), nullptr);
}

// A negative KillAll level spares game objects, while level 0 kills them.
TEST_F(GameObjectTest, KillAllBelowZeroLeavesEveryGameObjectAlive) {
  auto* o = new CountingObject;
  CRegisteredObject::KillAll(-1);
  EXPECT_TRUE(o->m_bAlive);
  CRegisteredObject::KillAll(0);
  EXPECT_FALSE(o->m_bAlive);
}

// Reaching INT_MAX logs once, and the next ID wraps to INT_MIN.
TEST_F(GameObjectTest, IdCounterLogsAtIntMaxThenWrapsWithoutReusingIdsInUse) {
  const int saved = CGameObject::IDCount;
  CGameObject::IDCount = INT_MAX - 1;
  auto* last = new CountingObject;
  EXPECT_EQ(last->m_nID, INT_MAX);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CGameObject::CGameObjectで、IDCountがINT_MAXをオーバー"));
  auto* wrapped = new CountingObject;
  EXPECT_EQ(wrapped->m_nID, INT_MIN);
  EXPECT_EQ(CGameObject::FindObject(INT_MAX), last);

  // Counting up to an ID still in use, and to 0 and -1, steps over them.
  CGameObject::IDCount = INT_MAX - 1;
  // INT_MAX and INT_MIN are still held by last and wrapped, so the count steps on to INT_MIN + 1.
  auto* skipped = new CountingObject;
  EXPECT_EQ(skipped->m_nID, INT_MIN + 1);
  // Starting from -2, the IDs -1 and 0 are stepped over, so the next ID is 1.
  CGameObject::IDCount = -2;
  auto* positive = new CountingObject;
  EXPECT_EQ(positive->m_nID, 1);
  // Restores the counter so that IDs in other tests are unaffected.
  CGameObject::IDCount = saved;
}

// IsPause holds only while the app is paused and the object is pausable. The pause owner and any
// object it owns are spared.
TEST_F(GameObjectTest, PauseSparesThePauseOwnerAndWhatItOwns) {
  CAppMain app;
  auto* owner = new CountingObject;
  auto* owned = new CountingObject;
  auto* other = new CountingObject;
  auto* unpausable = new CountingObject;
  for (CountingObject* o : {owner, owned, other, unpausable}) o->m_lpAppMain = &app;
  owned->SetOwner(owner);
  unpausable->m_bPausable = false;
  EXPECT_FALSE(other->IsPause());
  app.m_bPause = true;
  EXPECT_TRUE(owner->IsPause());
  EXPECT_TRUE(other->IsPause());
  app.m_lpPauseOwner = owner;
  EXPECT_FALSE(owner->IsPause());
  EXPECT_FALSE(owned->IsPause());
  EXPECT_TRUE(other->IsPause());
  EXPECT_FALSE(unpausable->IsPause());
}

// The list names a.txt and a file that is never written. Index 0 resolves to a sprite base, while
// index 1 gives a null base and logs a message.
TEST_F(GameObjectTest, SpriteComesFromTheApplicationsSpriteCache) {
  SpriteTestPlane::Pictures()["s.bmp"] = {8, 8, 1, 2};
  SpriteTestEnv env;
  env.Write("a.txt", "#SpriteMax 2\r\n#Plane 0 \"s.bmp\"\r\n");
  env.Write("list.txt", "a.txt\r\nmissing.txt\r\n");
  CAppMain app;
  ASSERT_EQ(app.GetSpriteLoader()->SetListFile("list.txt"), 0);
  auto* o = new CountingObject;
  o->m_lpAppMain = &app;
  o->SetSprite(0);
  EXPECT_EQ(o->GetSpriteLoader(), 0);
  EXPECT_NE(o->GetSpriteBase(), nullptr);
  EXPECT_EQ(o->GetSpriteChara(), app.GetSpriteLoader()->GetSpriteChara(0));

  o->SetSprite(1);
  EXPECT_EQ(o->GetSpriteLoader(), 1);
  EXPECT_EQ(o->GetSpriteBase(), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CSpriteDrawable::SetSpriteで lpSpriteBaseがNULL"));
  delete o;
  // The cache still owns its character after the object has gone.
  EXPECT_NE(app.GetSpriteLoader()->GetSprite(0), nullptr);
}

// Without a prior update, DrawAll draws only states 2, 3, 4 and 6. In the table above, drawing
// followed an update that had already changed some states.
TEST_F(GameObjectTest, DrawBeforeTheUpdateShowsOnlyTheDrawnStates) {
  CountingObject* made[8];
  for (int state = 0; state < 8; ++state) {
    made[state] = new CountingObject;
    made[state]->m_nState = state;
    made[state]->m_bMoved = true;
  }
  CGameObject::DrawAll(2);
  for (int state = 0; state < 8; ++state) {
    const bool drawn = state == 2 || state == 3 || state == 4 || state == 6;
    EXPECT_EQ(made[state]->draws, drawn ? 1 : 0) << state;
  }
}

}  // namespace
