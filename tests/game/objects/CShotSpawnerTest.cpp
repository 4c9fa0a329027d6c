#include "game/objects/CShotSpawner.h"

#include "StageTestSupport.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CObjectFlashFollow.h"
#include "game/objects/CObjectRiseFade.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ShotSpawnerTest : public StageTest {
 protected:
  // A player that is not started: a spawner with an owner and the effect sprites.
  CObjectEXPlayer* Spawner(int level) {
    auto* p = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
    p->m_nDifficulty = level;
    p->SetPos(300, 200);
    return p;
  }
  static int Angle(CGameObject* o) { return dynamic_cast<CMoveObject*>(o)->m_nAngle; }
};

// Speed 6, interval 8 and angle 100: what each pattern makes on a frame, per level.
TEST_F(ShotSpawnerTest, PatternShotsAndFirstDirectionPerLevel) {
  struct Case {
    int pattern, level, frame;
    int count, firstAngle, speed;
  } cases[] = {
      // One, three, five and seven shots 16 steps apart around the angle.
      {1, 0, 0, 1, 100, 6},   {2, 2, 0, 1, 100, 6},   {3, 1, 0, 3, 84, 6},    {4, 2, 0, 5, 68, 6},
      {5, 3, 0, 7, 52, 7},    {5, 4, 0, 7, 52, 7},
      // The interval: 16 at level 0, 10 at 1, 8 at 2, 5 at 3, 2 at 4 and 5.
      {1, 0, 8, 0, 0, 0},     {1, 0, 16, 1, 100, 6},  {1, 1, 8, 0, 0, 0},     {1, 1, 10, 1, 100, 6},
      {1, 2, 8, 1, 100, 6},   {1, 3, 8, 0, 0, 0},     {1, 3, 10, 1, 100, 7},  {1, 4, 2, 1, 100, 7},
      {1, 5, 2, 1, 100, 7},
      // The ring: 32 shots from angle 0 at every level; the hard levels wait at least 8 frames.
      {6, 0, 0, 32, 0, 6},    {6, 2, 0, 32, 0, 6},    {6, 4, 0, 32, 0, 7},    {6, 4, 2, 0, 0, 0},
      {6, 4, 8, 32, 0, 7},    {6, 3, 5, 0, 0, 0},
      // Pattern 7 holds the four diagonals back for the frame 8 later.
      {7, 0, 0, 12, 0, 6},    {7, 0, 8, 4, 64, 6},    {7, 1, 0, 24, 0, 6},    {7, 2, 0, 32, 0, 6},
      {7, 4, 0, 32, 0, 7},
      // Single shots with their own minimum interval and speed.
      {8, 2, 0, 1, 100, 0},   {8, 4, 8, 0, 0, 0},     {8, 4, 16, 1, 100, 0},  {10, 2, 0, 1, 100, 6},
      {15, 0, 0, 1, 100, 6},  {29, 2, 0, 1, 100, 6},  {31, 2, 0, 4, 0, 6},    {31, 3, 8, 0, 0, 0},
      {33, 3, 5, 1, 100, 7},  {34, 2, 0, 1, 100, 6},  {36, 2, 0, 1, 100, 8},  {37, 2, 8, 1, 100, 8},
      // Numbers without a pattern.
      {0, 2, 0, 0, 0, 0},     {9, 2, 0, 0, 0, 0},     {38, 2, 0, 0, 0, 0},    {-1, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " level " << c.level << " frame " << c.frame);
    CObjectEXPlayer* p = Spawner(c.level);
    const int made = p->FirePatternEx(300, 200, 0, 0, 10, c.pattern, 3, 6, 0, 100, false, 1, c.frame, 8, 0, 12);
    EXPECT_EQ(made, c.count);
    EXPECT_EQ(p->m_nShotCount, c.count);
    if (c.count > 0) {
      CGameObject* first = p->m_lpShot[0];
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->m_nType, OBJECT_EXSHOT);
      EXPECT_EQ(Angle(first), c.firstAngle);
      EXPECT_EQ(first->m_nState, CGameObject::eState_Start);
      EXPECT_EQ(first->GetOwner(), p);
      EXPECT_EQ(first->m_nLayer, 3);
      EXPECT_EQ(first->m_nSpeed, c.speed);
    }
    CRegisteredObject::KillAll(INT_MAX);
    CRegisteredObject::DeleteDead();
  }
}

TEST_F(ShotSpawnerTest, RingAndHeldBackDiagonalsAreEvenlySpread) {
  CObjectEXPlayer* p = Spawner(0);
  ASSERT_EQ(p->FirePatternEx(0, 0, 0, 0, 10, 6, 1, 4, 0, 0, false, 1, 16, 8, 0, 0), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(Angle(p->m_lpShot[i]), 16 * i);
  p->m_nDifficulty = 2;
  ASSERT_EQ(p->FirePatternEx(0, 0, 0, 0, 10, 7, 1, 4, 0, 0, false, 1, 0, 16, 0, 0), 12);
  std::set<int> angles;
  for (int i = 0; i < 12; ++i) angles.insert(Angle(p->m_lpShot[i]));
  EXPECT_EQ(angles, (std::set<int>{0, 32, 96, 128, 160, 224, 256, 288, 352, 384, 416, 480}));
  EXPECT_EQ(p->m_lpShot[12], nullptr);
  // Only easy-level shots without multi-hit are made weaker against other shots.
  EXPECT_EQ(dynamic_cast<CMoveObject*>(p->m_lpShot[0])->m_nHitOption, 5);
  ASSERT_EQ(p->FirePatternEx(0, 0, 0, 0, 10, 1, 1, 4, 0, 0, true, 1, 0, 8, 0, 0), 1);
  EXPECT_EQ(dynamic_cast<CMoveObject*>(p->m_lpShot[0])->m_nHitOption, 10);
  ASSERT_EQ(p->FirePatternEx(0, 0, 0, 0, 10, 29, 2, 4, 0, 0, false, 1, 0, 8, 0, 0), 1);
  EXPECT_EQ(p->m_lpShot[0]->m_nDamage, -60);
  EXPECT_EQ(dynamic_cast<CMoveObject*>(p->m_lpShot[0])->m_nHitOption, 10);
}

TEST_F(ShotSpawnerTest, MoreShotsThanTheListHoldsAreAllMadeButOnlyTheFirstAreListed) {
  // Interval 1 at level 1 stays 1: pattern 7 then makes 252 shots and the 4 held back.
  CObjectEXPlayer* p = Spawner(1);
  p->m_lpShot[0] = nullptr;
  EXPECT_EQ(p->FirePatternEx(0, 0, 0, 0, 10, 7, 1, 4, 0, 0, false, 1, 0, 1, 0, 0), 256);
  EXPECT_EQ(p->m_nShotCount, CShotSpawner::kShotListMax);
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 257);
  std::set<CGameObject*> listed(std::begin(p->m_lpShot), std::end(p->m_lpShot));
  EXPECT_EQ(listed.size(), 128u);
  EXPECT_EQ(listed.count(nullptr), 0u);
}

TEST_F(ShotSpawnerTest, ShotsKeepTheTypeTheyWereMadeAs) {
  CObjectEXPlayer* p = Spawner(2);
  p->SetSide(1);
  CGameObject* shot = p->CreateShotEx(10, 20, 4, 0x01, 7, 3, 2, 128, true, 1, 200, 30, OBJECT_EXSHOT);
  auto* s = dynamic_cast<CObjectEXShot*>(shot);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_nType, OBJECT_EXSHOT);
  EXPECT_EQ(s->GetSide(), 1);
  EXPECT_EQ(s->m_nKind, 0x01);
  EXPECT_EQ(s->m_nDamage, 7);
  EXPECT_EQ(s->m_nSpeed, 3);
  EXPECT_EQ(s->m_nLife, 2);
  EXPECT_EQ(s->m_nAngle, 128);
  EXPECT_EQ(s->GetAlpha(), 200);
  EXPECT_EQ(s->GetSpriteLoader(), 99);
  EXPECT_EQ(s->GetSpriteNo(), 4);
  EXPECT_EQ(s->m_nX, 10);
  EXPECT_EQ(s->m_nY, 20);
  ASSERT_EQ(s->m_vPattern.size(), 1u);
  EXPECT_EQ(s->m_vPattern[0]->m_nDuration, 30);

  // An effect made through the spawner stays an effect, so no hit rule takes it for a shot.
  CGameObject* fade = p->CreateShotEx(10, 20, 4, 0, 1, 0, 0, 0, false, 1, 255, 0, OBJECT_RISEFADE);
  ASSERT_NE(dynamic_cast<CObjectRiseFade*>(fade), nullptr);
  EXPECT_EQ(fade->m_nType, OBJECT_RISEFADE);
  // A game object that does not move takes what applies to it.
  CGameObject* flash = p->CreateShotEx(10, 20, 4, 0, 1, 0, 0, 0, false, 1, 255, 0, OBJECT_FLASHFOLLOW);
  ASSERT_NE(dynamic_cast<CObjectFlashFollow*>(flash), nullptr);
  EXPECT_EQ(flash->m_nType, OBJECT_FLASHFOLLOW);
  EXPECT_EQ(flash->GetOwner(), p);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
}

TEST_F(ShotSpawnerTest, WithoutOwnerOrTypeNothingIsMadeAndTheRecordIsFreed) {
  CShotSpawner loose;
  EXPECT_EQ(loose.CreateShotEx(0, 0, 0, 1, 1, 1, 0, 0, false, 0, 255, 0, OBJECT_EXSHOT), nullptr);
  EXPECT_EQ(loose.CreateShot(0, 0, CreateShotParam(0, 1, 1, 1, 0, 0, false, 0, 255, 0, 0, 0), OBJECT_EXSHOT),
            nullptr);
  EXPECT_EQ(loose.FirePatternEx(0, 0, 0, 0, 0, 6, 1, 4, 0, 0, false, 0, 0, 8, 0, 0), 0);
  CObjectEXPlayer* p = Spawner(2);
  EXPECT_EQ(p->CreateShot(0, 0, CreateShotParam(0, 1, 1, 1, 0, 0, false, 0, 255, 0, 0, 0), 5), nullptr);
  EXPECT_EQ(p->CreateShot(0, 0, nullptr, OBJECT_EXSHOT), nullptr);
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
}

TEST_F(ShotSpawnerTest, ShotsDieOffScreen) {
  CObjectEXPlayer* p = Spawner(2);
  struct Case {
    int x, y, angle;
    int frames;
  } cases[] = {{600, 200, 0, 7}, {20, 200, 256, 6}, {300, 20, 128, 6}, {300, 450, 384, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ASSERT_EQ(p->FirePatternEx(c.x, c.y, 0, 0, 10, 1, 1, 8, 0, c.angle, false, 1, 0, 8, 0, 0), 1);
    const int id = p->m_lpShot[0]->m_nID;
    int frames = 0;
    while (CGameObject::FindObject(id) && frames < 100) {
      Step();
      ++frames;
    }
    // The first move takes up the pattern; then 8 pixels a frame until the whole 16-pixel
    // sprite has passed the edge. The next frame frees it.
    EXPECT_EQ(frames, c.frames);
    Frame();
    EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
  }
}

}  // namespace
