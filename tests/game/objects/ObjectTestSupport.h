#pragma once

#include "engine/draw/CFastPlane.h"
#include "game/objects/CMoveObject.h"
#include "tests/engine/draw/ScopedDrawTarget.h"

#include <gtest/gtest.h>

#include <climits>

// A game object that counts its handler calls and can be given a sprite size.
template <class Base>
class Counting : public Base {
 public:
  void OnInit() override { ++inits; }
  void OnStart() override {
    ++starts;
    Base::OnStart();
    if (requestOnStart >= 0) this->m_nState = requestOnStart;
  }
  void OnActive() override { ++actives; }
  void OnPause() override { ++pauses; }
  void OnDestroyStart() override { ++destroyStarts; }
  void OnDestroying() override { ++destroyings; }
  void OnDestroy() override { ++destroys; }
  void OnDraw() override {
    ++draws;
    if (drawBase) Base::OnDraw();
  }
  void OnMove() override {
    ++moves;
    Base::OnMove();
  }
  int OnHit(int nType, CGameObject* lpHitter, int nIndex) override {
    ++hits;
    lastHitter = lpHitter;
    return acceptHits;
  }

  void SetSize(int w, int h) {
    this->m_nSpriteWidth = w;
    this->m_nSpriteHeight = h;
  }
  bool IsSolidNow() const { return this->m_bSolid != 0; }

  int inits = 0, starts = 0, actives = 0, pauses = 0, destroyStarts = 0, destroyings = 0, destroys = 0;
  int draws = 0, moves = 0, hits = 0;
  int acceptHits = 0;
  int requestOnStart = -1;
  bool drawBase = false;
  CGameObject* lastHitter = nullptr;
};

using CountingObject = Counting<CGameObject>;
using CountingMover = Counting<CMoveObject>;

// Every test leaves the global object set empty.
class ObjectSetTest : public testing::Test {
 protected:
  void TearDown() override {
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
    EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
  }

  // One logic step of the game-play scene around its interpreter.
  static void Frame() {
    CGameObject::UpdateStates();
    CGameObject::UpdateStates();
    CGameObject::MoveAll();
    CRegisteredObject::DeleteDead();
  }
};

// Draws the object once onto a scratch 64 x 64 plane, where drawing must simply not fail.
inline void DrawOnScratch(CGameObject& object) {
  CFastPlane target;
  ASSERT_EQ(target.CreateSurface(64, 64), 0);
  ScopedDrawTarget drawTo(&target);
  object.OnDraw();
}
