// Every object type of the shooting stage and the small effects is made by the factory, set
// up as its creator would, run through the object walks until it ends by itself, and freed.
#include "StageTestSupport.h"
#include "game/objects/CObjectEX.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectTrail.h"
#include "game/objects/CObjectWindow.h"
#include "tests/game/objects/FakeInterpreter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using StageObjectLifetimeTest = StageTest;

TEST_F(StageObjectLifetimeTest, EachTypeRunsItsLifeAndIsFreed) {
  struct Case {
    int type;
    int frames;  // frames until it has ended
    std::function<void(CGameObject* o, CObjectEXPlayer* owner)> setUp;
  } cases[] = {
      {OBJECT_EXPLAYER, 61, [](CGameObject* o, CObjectEXPlayer*) { o->m_nLife = 0; }},
      {OBJECT_EXWIZ, 162, [](CGameObject* o, CObjectEXPlayer* owner) { o->SetOwner(owner); }},
      {OBJECT_EXCEFFECT, 200,
       [](CGameObject* o, CObjectEXPlayer* owner) {
         o->SetOwner(owner);
         dynamic_cast<CObjectEX*>(o)->SetCharacter(0);
       }},
      {OBJECT_EXSHOT, 42,
       [](CGameObject* o, CObjectEXPlayer*) {
         o->SetPos(320, 240);
         auto* m = dynamic_cast<CMoveObject*>(o);
         m->AddPattern(CreateShotParam(3, 0x01, 1, 8, 0, 0, false, 0, 255, 0, 0, 0));
       }},
      {OBJECT_RISEFADE, 24, [](CGameObject* o, CObjectEXPlayer*) { o->SetSprite(99); }},
      {OBJECT_FLASHFOLLOW, 24, [](CGameObject* o, CObjectEXPlayer* owner) { o->SetOwner(owner); }},
      {OBJECT_FLASHSE, 24, [](CGameObject*, CObjectEXPlayer*) {}},
      {OBJECT_TRAIL, 11,
       [](CGameObject* o, CObjectEXPlayer* owner) {
         auto* t = dynamic_cast<CObjectTrail*>(o);
         t->SetOwner(owner);
         t->m_nRadius = 44;
         t->SetShot(0, CreateShotParam(5, 0x01, 1, 4, 0, 0, false, 1, 200, 1, 0, 0));
       }},
      {OBJECT_COMBO, 1, [](CGameObject*, CObjectEXPlayer*) {}},
      {OBJECT_NUMBER, 31,
       [](CGameObject* o, CObjectEXPlayer*) {
         o->m_nValue = 12345;
         dynamic_cast<CObjectWindow*>(o)->SetLife(0, 30);
       }},
      {OBJECT_SPRITESCALE, 31, [](CGameObject* o, CObjectEXPlayer*) { dynamic_cast<CObjectWindow*>(o)->SetLife(0, 30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* owner = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
    owner->m_nType = 100;  // a player that makes no counter of its own and never ends
    owner->SetPos(300, 200);
    owner->m_nState = CGameObject::eState_Start;
    CGameObject* o = app.CreateObject(c.type);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_nType, c.type);
    EXPECT_EQ(o->m_lpAppMain, &app);
    c.setUp(o, owner);
    o->m_nState = CGameObject::eState_Start;
    const int id = o->m_nID;
    int frames = 0;
    while (CGameObject::FindObject(id) && frames < 400) {
      Step();
      ++frames;
      // The player has no end of its own: it ends when the stage hears it is down.
      if (c.type == OBJECT_EXPLAYER && app.m_bStageFlag[0]) o->m_nState = CGameObject::eState_Destroy;
    }
    EXPECT_EQ(frames, c.frames);
    // The next frame frees it.
    Frame();
    bool registered = false;
    for (CRegisteredObject* r = CRegisteredObject::First(); r; r = CRegisteredObject::Next(r))
      registered = registered || r == static_cast<CRegisteredObject*>(o);
    EXPECT_FALSE(registered);
    app.m_bStageFlag[0] = false;
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
  }
}

// Every type number the factory knows makes an object that lives through the walks and is
// freed with everything it made; 5 and 15 have no class.
TEST_F(StageObjectLifetimeTest, EveryTypeButFiveAndFifteenIsMadeRunsAndIsFreed) {
  FakeInterpreter scenario;
  for (int type = 0; type < OBJECT_MAX; ++type) {
    SCOPED_TRACE(type);
    CGameObject* o = app.CreateObject(type);
    if (type == 5 || type == 15) {
      EXPECT_EQ(o, nullptr);
      continue;
    }
    ASSERT_NE(o, nullptr);
    if (auto* w = dynamic_cast<CObjectWindow*>(o)) w->SetScenario(&scenario);
    o->SetPos(100, 100);
    o->m_nState = CGameObject::eState_Start;
    for (int i = 0; i < 90; ++i) Step();
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
    EXPECT_EQ(CRegisteredObject::First(), nullptr);
  }
}

}  // namespace
