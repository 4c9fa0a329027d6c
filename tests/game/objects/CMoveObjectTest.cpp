/*
 * Exercises CMoveObject through the shared frame loop of CGameObject: each mover is created by
 * NewMover, made running by Start (a start request then UpdateStates), and advanced by MoveAll or
 * by calling Move directly, with DrawAll filling the afterimage tables. Most tests trace a few
 * frames and compare positions, angles, speeds and states against numbers worked out by hand.
 * Angles use 512 units per turn, with 0 facing right and 128 facing up, and speeds set through
 * SetSpeed or SetSpeedX are 16.16 fixed point. Targets from NewTarget share the object set with
 * the movers, so hit checks and target searches find each other.
 */
#include "game/objects/CMoveObject.h"

#include "ObjectTestSupport.h"
#include "game/app/CAppMain.h"
#include "game/objects/ShotParam.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using MoveObjectTest = ObjectSetTest;

// A started moving object at (x, y) with a w x h sprite.
CountingMover* NewMover(int x, int y, int w = 10, int h = 10) {
  // The size is set before the position, so the sprite extent is known when the position is
  // placed.
  auto* o = new CountingMover;
  o->SetSize(w, h);
  o->SetPos(x, y);
  return o;
}

// UpdateStates turns the start request into a running object; every test depends on this before
// its first MoveAll or Move.
void Start(CGameObject* o) {
  o->m_nState = CGameObject::eState_Start;
  CGameObject::UpdateStates();
}

// The offset of (7, -3) is applied once, not on each of the five frames: -500 + 7 = -493 and 900 -
// 3 = 897. The object is far outside the screen, yet it stays active because m_bKillOffScreen is
// false.
TEST_F(MoveObjectTest, WindowStyleObjectKeepsItsPositionPartsAndIsNeverEndedByTheEdge) {
  auto* o = NewMover(-500, 900);
  o->m_bKillOffScreen = false;
  Start(o);
  o->SetOffset(7, -3);
  for (int i = 0; i < 5; ++i) CGameObject::MoveAll();
  EXPECT_EQ(o->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(o->moves, 5);
  EXPECT_EQ(o->m_nX, -493);
  EXPECT_EQ(o->m_nY, 897);
}

TEST_F(MoveObjectTest, StraightMotionFollowsTheAngle) {
  struct {
    int angle;
    int dx, dy;
  } cases[] = {{0, 2, 0}, {128, 0, -2}, {256, -2, 0}, {384, 0, 2}};
  for (const auto& c : cases) {
    auto* o = NewMover(300, 200);
    o->m_nMoveFlags = CMoveObject::eMove_Straight;
    o->m_nSpeed = 2;
    o->m_nAngle = c.angle;
    Start(o);
    for (int frame = 1; frame <= 3; ++frame) {
      CGameObject::MoveAll();
      EXPECT_EQ(o->m_nX, 300 + c.dx * frame) << c.angle;
      EXPECT_EQ(o->m_nY, 200 + c.dy * frame) << c.angle;
    }
    // Each case deletes its mover before the next one, so only one straight mover is in the set at
    // a time.
    delete o;
  }
}

TEST_F(MoveObjectTest, HalfAPixelPerFrameMovesOnePixelEverySecondFrame) {
  auto* o = NewMover(100, 100);
  // 0x8000 is half a pixel in 16.16. The whole position moves only once the built-up amount
  // reaches a full pixel, in either direction. So x reads 100, 101, 101, 102… and y mirrors it
  // downward.
  o->SetSpeed(0x8000, -0x8000);
  Start(o);
  const int expected[] = {0, 1, 1, 2, 2, 3};
  for (int step : expected) {
    CGameObject::MoveAll();
    EXPECT_EQ(o->m_nX, 100 + step);
    EXPECT_EQ(o->m_nY, 100 - step);
  }
}

TEST_F(MoveObjectTest, VelocityWithGravityIsClampedToSixteenPixelsPerFrame) {
  auto* o = NewMover(300, -10000);
  o->m_bKillOffScreen = false;
  o->m_nMoveFlags = CMoveObject::eMove_Gravity;
  // On x, the huge speed is held to 16 pixels a frame from the first frame. On y, gravity builds
  // the speed up to the same 16-pixel cap within the 40 frames.
  o->SetSpeedX(0x7fffffff);  // far beyond the limit
  Start(o);
  EXPECT_TRUE(o->m_bGravity);
  int lastY = o->m_nY;
  int lastX = o->m_nX;
  int fastest = 0;
  for (int i = 0; i < 40; ++i) {
    CGameObject::MoveAll();
    EXPECT_LE(o->m_nY - lastY, 16);
    EXPECT_EQ(o->m_nX - lastX, 16);
    fastest = std::max(fastest, o->m_nY - lastY);
    lastY = o->m_nY;
    lastX = o->m_nX;
  }
  EXPECT_EQ(fastest, 16);
}

TEST_F(MoveObjectTest, TrailKeepsTheObjectOnScreenUntilTheWholeExtentHasLeft) {
  auto* o = NewMover(600, 100);
  o->m_nTrailLength = 8;
  o->SetSpeedX(20 << 16);
  o->m_bKillOffScreen = false;
  Start(o);
  int frames = 0;
  bool newestOutSeen = false;
  // The 100-frame cap ends the loop if the object never counts as out.
  while (!o->IsOutX(12, 0) && frames < 100) {
    CGameObject::MoveAll();
    ++frames;
    // This records a frame where the newest position is already past the right edge, 640, but the
    // object is still inside because its kept trail positions are.
    if (o->m_nX > 640 && !o->IsOutX(12, 0)) newestOutSeen = true;
  }
  EXPECT_TRUE(newestOutSeen);
  // The oldest of the 8 kept positions has left too: 600 + 20 * (frames - 7) > 640.
  EXPECT_EQ(frames, 10);
  // After ten frames the trail holds its full eight positions.
  EXPECT_EQ(o->m_nTrailCount, 8);
}

TEST_F(MoveObjectTest, OffScreenObjectEndsItselfOnlyWhenAllowed) {
  auto* leaving = NewMover(-5, 100);
  leaving->SetSpeedX(-(4 << 16));
  auto* kept = NewMover(-5, 100);
  kept->SetSpeedX(-(4 << 16));
  kept->m_bKillOffScreen = false;
  auto* following = NewMover(-5, 100);
  following->m_nMoveFlags = CMoveObject::eMove_Follow;
  following->SetSpeedX(-(4 << 16));
  Start(leaving);
  Start(kept);
  Start(following);
  CGameObject::MoveAll();
  // Moving left at 4 pixels a frame from -5, the object reaches x -9 after one frame and x -13
  // after two. Its 10-pixel width first lies wholly off screen on the second frame, so it is
  // destroyed then.
  EXPECT_EQ(leaving->m_nState, CGameObject::eState_Active);  // right edge at 1
  CGameObject::MoveAll();
  EXPECT_EQ(leaving->m_nState, CGameObject::eState_Destroy);
  // The kept mover has m_bKillOffScreen false, and the follower uses eMove_Follow; both make the
  // same move and remain active.
  EXPECT_EQ(kept->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(following->m_nState, CGameObject::eState_Active);
}

TEST_F(MoveObjectTest, DirectionInEighths) {
  auto* o = NewMover(0, 0);
  const struct {
    int angle, dir;
  } cases[] = {{480, 0}, {511, 0}, {0, 0}, {31, 0}, {32, 1}, {95, 1}, {96, 2}, {447, 7}, {479, 7}, {-32, 0}, {544, 1}};
  for (const auto& c : cases) {
    o->m_nAngle = c.angle;
    EXPECT_EQ(o->GetDirection8(), c.dir) << c.angle;
  }
}

TEST_F(MoveObjectTest, OutAngleTestsTheSidesTheAngleFaces) {
  auto* o = NewMover(700, 100);
  EXPECT_TRUE(o->IsOutAngle(0, 0));     // right
  EXPECT_FALSE(o->IsOutAngle(256, 0));  // left
  // -512 is the same direction as 0, so it tests the right side again.
  EXPECT_TRUE(o->IsOutAngle(-512, 0));
  o->SetPos(100, -50);
  EXPECT_TRUE(o->IsOutAngle(128, 0));   // up
  EXPECT_FALSE(o->IsOutAngle(384, 0));  // down
  EXPECT_FALSE(o->IsOutY(1, 40));       // within the margin
}

// A target of the shooting stage's player type that accepts hits.
CountingMover* NewTarget(int x, int y) {
  auto* t = NewMover(x, y, 40, 40);
  // Type 0 on side 1 is what the side-0 hitters below hit and what FindTarget picks. Setting
  // acceptHits makes the counting target take the hit.
  t->m_nType = 0;
  t->m_nSide = 1;
  t->m_bHittable = true;
  t->acceptHits = 1;
  t->m_bKillOffScreen = false;
  return t;
}

TEST_F(MoveObjectTest, MultiHitterSparesItselfAndHitsAgainOnlyAfterTheIgnoreListEmpties) {
  auto* target = NewTarget(100, 100);
  auto* hitter = NewMover(110, 110);
  hitter->m_nType = 3;
  hitter->m_nSide = 0;
  hitter->m_bHitCheck = true;
  hitter->m_bMultiHit = true;
  hitter->m_bKillOffScreen = false;
  Start(target);
  Start(hitter);
  // Each entry holds how many hits the target took during that single Move call.
  int hitsPerFrame[12] = {};
  for (int f = 0; f < 12; ++f) {
    const int before = target->hits;
    hitter->Move(0);
    hitsPerFrame[f] = target->hits - before;
  }
  EXPECT_EQ(target->lastHitter, hitter);
  // A multi-hitter stays active after a hit. The target's 40 × 40 box overlaps it on every frame,
  // so the counted hits on only frames 0 and 7 come from the ignore list alone.
  EXPECT_EQ(hitter->m_nState, CGameObject::eState_Active);
  // Emptied on the 8th countdown step: frames 0, 7 hit.
  for (int f = 0; f < 12; ++f) EXPECT_EQ(hitsPerFrame[f], (f == 0 || f == 7) ? 1 : 0) << f;
}

TEST_F(MoveObjectTest, SingleHitterEndsAndSameSideIsNotHit) {
  auto* target = NewTarget(100, 100);
  auto* friendly = NewMover(110, 110);
  friendly->m_nSide = 1;
  friendly->m_bHitCheck = true;
  auto* hitter = NewMover(110, 110);
  hitter->m_nSide = 0;
  hitter->m_bHitCheck = true;
  Start(target);
  Start(friendly);
  Start(hitter);
  // The friendly mover is on the target's side, so the check finds nothing and returns -1 with no
  // hit counted.
  EXPECT_EQ(friendly->HitCheck(), -1);
  EXPECT_EQ(target->hits, 0);
  EXPECT_EQ(hitter->HitCheck(), 0);
  EXPECT_EQ(target->hits, 1);
  // A hitter without m_bMultiHit is destroyed by its first accepted hit.
  EXPECT_EQ(hitter->m_nState, CGameObject::eState_Destroy);

  // A refused hit leaves the hitter alive.
  auto* second = NewMover(110, 110);
  second->m_nSide = 0;
  second->m_bHitCheck = true;
  Start(second);
  // With acceptHits 0 the target refuses the hit. HitCheck then reports -1, and the would-be
  // hitter remains active.
  target->acceptHits = 0;
  EXPECT_EQ(second->HitCheck(), -1);
  EXPECT_EQ(second->m_nState, CGameObject::eState_Active);
}

TEST_F(MoveObjectTest, PatternListEndsTheObjectWhenTheLastPatternRunsOut) {
  auto* o = NewMover(300, 200);
  o->m_bKillOffScreen = false;
  o->AddPattern(CreateShotParam(0, 0x01, 1, 1, 1, 0, false, 0, 255, 3, 0, 0));
  o->AddPattern(CreateShotParam(0, 0x01, 2, 2, 1, 128, false, 0, 255, 2, 5, 0));
  Start(o);
  int ended = 0;
  // The loop stops on the first frame that shows eState_Destroy, so ended holds that frame's
  // number. The 8-frame cap covers the case where it never ends.
  for (int f = 1; f <= 8 && !ended; ++f) {
    CGameObject::MoveAll();
    if (o->m_nState == CGameObject::eState_Destroy) ended = f;
    if (f == 4) {
      EXPECT_EQ(o->m_nPatternIndex, 1);
      EXPECT_EQ(o->m_nSpeed, 2);
      EXPECT_EQ(o->m_nAngle, 128);
    }
  }
  EXPECT_EQ(ended, 6);
  // A frame moves by the flags it began with: pattern 0 moved right from frame 2 to 3,
  // pattern 1 moved up from frame 4 on and shifted the object by its offset.
  EXPECT_EQ(o->m_nX, 300 + 2 + 5);
  EXPECT_EQ(o->m_nY, 200 - 2 * 3);
}

TEST_F(MoveObjectTest, EndlessPatternTurnsAHitIntoTheNextPattern) {
  auto* target = NewTarget(100, 100);
  auto* o = NewMover(110, 110);
  o->m_nSide = 0;
  o->m_bHitCheck = true;
  o->m_bKillOffScreen = false;
  o->AddPattern(CreateShotParam(0, 0, 1, 0, 1, 0, false, 0, 255, -1, 0, 0));
  o->AddPattern(CreateShotParam(0, 0, 7, 0, 1, 0, false, 0, 255, 50, 0, 0));
  Start(target);
  Start(o);
  // The first Move makes one accepted hit, but the object is not destroyed and stays on pattern 0
  // with m_nPatternTime at 1.
  o->Move(0);
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(o->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(o->m_nPatternTime, 1);
  target->acceptHits = 0;
  // On the next Move, with the target refusing hits, the object has moved to pattern 1: its damage
  // is 7 and it is still active.
  o->Move(0);
  EXPECT_EQ(o->m_nPatternIndex, 1);
  EXPECT_EQ(o->m_nDamage, 7);
  EXPECT_EQ(o->m_nState, CGameObject::eState_Active);
}

TEST_F(MoveObjectTest, CurveRunsFromTheStartToTheTargetInItsSteps) {
  auto* o = NewMover(0, 0);
  o->m_bKillOffScreen = false;
  o->m_bFixedTarget = true;
  o->m_ptFixedTarget = {400, 100};
  o->SetPathSteps(4);
  o->SetPathPoint(0, 0, 0);
  o->m_nMoveFlags = CMoveObject::eMove_Curve;
  Start(o);
  // Over five frames, frames 2 to 4 must already have left x 0, and the fifth frame lands on the
  // target. The kept path points show the path passes through x 200 and then x 300 on its way to
  // 400.
  for (int i = 0; i <= 4; ++i) {
    CGameObject::MoveAll();
    if (i > 0 && i < 4) EXPECT_GT(o->m_nX, 0);
  }
  EXPECT_EQ(o->m_nX, 400);
  EXPECT_EQ(o->m_nY, 100);
  EXPECT_EQ(o->m_aPathX[1], 200);
  EXPECT_EQ(o->m_aPathX[2], 300);
  CGameObject::MoveAll();  // past the last step the curve no longer places it
  EXPECT_EQ(o->m_nX, 400);

  // A path of no steps lands on the target at once instead of dividing by zero.
  auto* quick = NewMover(10, 10);
  quick->m_bKillOffScreen = false;
  quick->m_bFixedTarget = true;
  quick->m_ptFixedTarget = {50, 60};
  quick->SetPathSteps(0);
  quick->m_nMoveFlags = CMoveObject::eMove_Curve;
  Start(quick);
  // Here the start point is set after Start, while the first curve set it before; the move still
  // lands on the target.
  quick->SetPathPoint(0, 10, 10);
  CGameObject::MoveAll();
  EXPECT_EQ(quick->m_nX, 50);
  EXPECT_EQ(quick->m_nY, 60);
}

TEST_F(MoveObjectTest, BounceWaveFollowAndRotation) {
  auto* bouncer = NewMover(100, 468, 10, 10);
  bouncer->m_nMoveFlags = CMoveObject::eMove_Bounce;
  bouncer->m_nAngle = 384;  // down
  bouncer->m_nSpeed = 4;
  bouncer->m_bKillOffScreen = false;
  Start(bouncer);
  // Starting a bounce mover also turns on straight motion, which the bounce then steers.
  EXPECT_TRUE(bouncer->m_nMoveFlags & CMoveObject::eMove_Straight);
  const int dirY = bouncer->m_nDirY;
  CGameObject::MoveAll();
  // A step of 4 from 468 would put the bottom edge at 482. Instead the object is held at 470, with
  // its 10-pixel bottom on 480, and its y direction is reversed; the next frame moves it up to
  // 466.
  EXPECT_EQ(bouncer->m_nY, 470);
  EXPECT_EQ(bouncer->m_nDirY, -dirY);
  CGameObject::MoveAll();
  EXPECT_EQ(bouncer->m_nY, 466);

  auto* wave = NewMover(200, 200);
  wave->m_nMoveFlags = CMoveObject::eMove_Wave;
  wave->m_nWaveY = 10;
  wave->m_nWaveSpeed = 128;
  wave->m_nRotationSpeed = 300;
  wave->m_bKillOffScreen = false;
  wave->SetSpeed(0, 0);
  Start(wave);
  wave->m_nSpeedSteps = 0;
  // With a wave height of 10, sine 1 at phase 128 gives 200 + 10 = 210.
  CGameObject::MoveAll();  // phase 128: sine 1
  EXPECT_EQ(wave->m_nY, 210);
  EXPECT_EQ(wave->m_nRotation, 300);
  CGameObject::MoveAll();  // phase 256: sine 0
  EXPECT_EQ(wave->m_nY, 200);
  // Rotation adds 300 each frame and wraps at 512: 600 - 512 = 88.
  EXPECT_EQ(wave->m_nRotation, 88);

  auto* owner = NewMover(321, 123);
  auto* follower = NewMover(0, 0);
  follower->m_nMoveFlags = CMoveObject::eMove_Follow;
  follower->SetOwner(owner);
  follower->SetOffset(5, 5);
  Start(follower);
  follower->Move(follower->m_nMoveFlags);
  // The follower sits at its owner's position plus its offset: 321 + 5 = 326 and 123 + 5 = 128.
  EXPECT_EQ(follower->m_nX, 326);
  EXPECT_EQ(follower->m_nY, 128);
}

TEST_F(MoveObjectTest, FadesStopAtTheirBounds) {
  auto* o = NewMover(100, 100);
  o->m_nDrawMode = 2;
  o->SetAlphaSpeed(100);
  Start(o);
  CGameObject::MoveAll();
  CGameObject::MoveAll();
  // Draw mode 2 lowers alpha from 255 by 100 a frame: 155, then 55, and on the third frame it
  // stops at 0 rather than going to -45.
  EXPECT_EQ(o->GetAlpha(), 55);
  CGameObject::MoveAll();
  EXPECT_EQ(o->GetAlpha(), 0);
  o->m_nDrawMode = 3;
  for (int i = 0; i < 4; ++i) CGameObject::MoveAll();
  // Draw mode 3 raises alpha by 100 a frame, 100, 200, then stops at 255.
  EXPECT_EQ(o->GetAlpha(), 255);
}

TEST_F(MoveObjectTest, HomingTurnsTowardTheTargetPoint) {
  // Quadrant style: a point up and to the right of an object heading right turns it up.
  auto* q = NewMover(100, 100);
  q->m_bKillOffScreen = false;
  q->m_nMoveFlags = CMoveObject::eMove_HomingQuadrant;
  q->m_bFixedTarget = true;
  q->m_ptFixedTarget = {300, 0};
  q->m_nTurnRate = 8;
  q->m_nSpeed = 1;
  Start(q);
  q->Move(q->m_nMoveFlags);
  // A turn rate of 8 turns the object from 0 toward larger angles, which point up.
  EXPECT_EQ(q->m_nAngle, 8);
  EXPECT_EQ(q->m_nHomingCount, INT_MAX - 1);

  // Steering style: speeds up while facing the point, turning by at most the table's step.
  auto* s = NewMover(100, 100);
  s->m_bKillOffScreen = false;
  s->m_nMoveFlags = CMoveObject::eMove_HomingSteer;
  s->m_bFixedTarget = true;
  s->m_ptFixedTarget = {150, 0};  // at angle 95 from the centre (105, 105)
  s->m_nSpeed = 4;
  Start(s);
  s->Move(s->m_nMoveFlags);
  EXPECT_EQ(s->m_nSpeed, 5);
  EXPECT_EQ(s->m_nAngle, 32);  // turn table index 2 x (4 - 5) + 32 = 30
  // Facing away (a difference of 128 or more) slows it down to its minimum, where the turn
  // is the turn rate.
  s->m_ptFixedTarget = {105 - 400, 105 + 400};
  s->m_nAngle = 0;
  s->SetPos(100, 100);
  s->Move(s->m_nMoveFlags);
  EXPECT_EQ(s->m_nSpeed, 4);
  EXPECT_EQ(s->m_nAngle, 512 - 16);
}

TEST_F(MoveObjectTest, AfterimageAlphaFadesPerStepAndNeverGoesNegative) {
  auto* o = NewMover(100, 100);
  o->m_bKillOffScreen = false;
  o->m_nTrailLength = 6;
  o->m_nTrailFade = 60;
  o->SetAlpha(200);
  o->SetSpeedX(1 << 16);
  o->drawBase = true;
  Start(o);
  for (int i = 0; i < 6; ++i) CGameObject::MoveAll();
  CGameObject::DrawAll(2);
  const int expected[] = {200, 140, 80, 20, 0, 0};
  // Each older afterimage loses 60: 200, 140, 80, 20. The next step would give -40, which is
  // clamped to 0.
  for (int q = 0; q < 6; ++q) EXPECT_EQ(o->m_aTrailAlpha[q], expected[q]) << q;

  // Three interpolated afterimages per pair: a table three times as long.
  o->m_nTrailStep = -3;
  o->m_nTrailFade = 10;
  CGameObject::DrawAll(2);
  // Six positions with three afterimages per pair make an 18-entry table. Its last entry is 200 -
  // 17 × 10 = 30.
  EXPECT_EQ(o->m_aTrailAlpha[17], 30);
}

TEST_F(MoveObjectTest, OversizedTrailSettingsStayInsideTheArrays) {
  auto* o = NewMover(100, 100);
  o->m_bKillOffScreen = false;
  o->m_nTrailLength = 100000;
  o->m_nTrailStep = INT_MIN;
  o->drawBase = true;
  o->SetSpeedX(1 << 16);
  Start(o);
  for (int i = 0; i < 3; ++i) CGameObject::MoveAll();
  CGameObject::DrawAll(2);
  o->m_nTrailStep = -200;
  CGameObject::DrawAll(2);
  o->m_nTrailCount = 100000;
  o->m_nTrailStep = 7;
  CGameObject::DrawAll(2);
  // An oversized length, INT_MIN and negative steps, and a count far too large still leave the
  // trail count within kTrailMax, and the off-screen test still works.
  EXPECT_LE(o->m_nTrailCount, CMoveObject::kTrailMax);
  EXPECT_FALSE(o->IsOutX(12, 0));
}

TEST_F(MoveObjectTest, PausedMoverStandsStill) {
  CAppMain app;
  // This mover is built without NewMover, so it starts at x 0 and moves only while the application
  // is not paused.
  auto* o = new CountingMover;
  o->m_lpAppMain = &app;
  o->SetSpeedX(3 << 16);
  o->m_nState = CGameObject::eState_Start;
  CGameObject::UpdateStates();
  app.m_bPause = true;
  CGameObject::MoveAll();
  EXPECT_EQ(o->m_nX, 0);
  app.m_bPause = false;
  CGameObject::MoveAll();
  EXPECT_EQ(o->m_nX, 3);
}

TEST_F(MoveObjectTest, NearestTargetIsAnActiveHittablePlayerOfTheOtherSide) {
  // The friendly, untouchable and shot objects all stand closer to the hunter than near does, so
  // each must be ruled out by its own test and not by distance.
  auto* far = NewTarget(400, 100);
  auto* near = NewTarget(200, 100);
  auto* friendly = NewTarget(120, 100);
  friendly->m_nSide = 0;
  auto* untouchable = NewTarget(130, 100);
  untouchable->m_bHittable = false;
  auto* shot = NewTarget(140, 100);
  shot->m_nType = 3;
  auto* hunter = NewMover(100, 100);
  hunter->m_nSide = 0;
  for (CGameObject* o : {(CGameObject*)far, (CGameObject*)near, (CGameObject*)friendly,
                         (CGameObject*)untouchable, (CGameObject*)shot, (CGameObject*)hunter}) {
    Start(o);
  }
  int x = 0, y = 0;
  EXPECT_EQ(hunter->FindTarget(&x, &y, true), near);
  EXPECT_EQ(hunter->m_nTargetID, near->m_nID);
  // The point centres the hunter's 10 x 10 sprite on the target's 40 x 40 hit rectangle.
  EXPECT_EQ(x, 215);
  EXPECT_EQ(y, 115);
  EXPECT_TRUE(near->m_bAimed);
  EXPECT_EQ(near->m_nAimedByID, hunter->m_nID);
  EXPECT_EQ(near->m_nAimedValue, 10);

  // A target that is dying drops out; a fallback point then stands in once.
  near->m_nState = CGameObject::eState_Destroying;
  hunter->m_bFallbackTarget = true;
  hunter->m_ptFallbackTarget = {7, 8};
  EXPECT_EQ(hunter->FindTarget(&x, &y, true), nullptr);
  EXPECT_EQ(hunter->m_nTargetID, 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // The next search chooses again and forgets the fallback.
  EXPECT_EQ(hunter->FindTarget(&x, &y, true), far);
  EXPECT_FALSE(hunter->m_bFallbackTarget);
}

TEST_F(MoveObjectTest, AimedMarkIsTakenOnceAndClearedByTheAimCounter) {
  auto* o = NewMover(0, 0);
  // The first SetAimedBy takes the mark. The second is ignored while the mark is held, keeping ID
  // 42 and value 3.
  o->SetAimedBy(3, 42);
  o->SetAimedBy(4, 43);  // already aimed at
  EXPECT_EQ(o->m_nAimedByID, 42);
  EXPECT_EQ(o->m_nAimedValue, 3);
  o->m_nMoveFlags = CMoveObject::eMove_HomingQuadrant;
  o->m_bKillOffScreen = false;
  Start(o);
  // The counter runs 0..119 and clears the mark each time it stands at 0.
  o->Move(o->m_nMoveFlags);
  EXPECT_FALSE(o->m_bAimed);
  o->SetAimedBy(5, 44);
  // A mark set just after the counter's zero survives exactly 119 more Moves and is cleared by the
  // 120th.
  for (int i = 0; i < 119; ++i) o->Move(o->m_nMoveFlags);
  EXPECT_TRUE(o->m_bAimed);
  o->Move(o->m_nMoveFlags);
  EXPECT_FALSE(o->m_bAimed);
}

TEST_F(MoveObjectTest, QuadrantTurnLockKeepsTheFirstSense) {
  auto* o = NewMover(100, 100);
  o->m_bKillOffScreen = false;
  o->m_nMoveFlags = CMoveObject::eMove_HomingQuadrant;
  o->m_bFixedTarget = true;
  o->m_ptFixedTarget = {300, 0};  // up and right: from angle 0 turn to larger angles
  o->m_bUseTurnLock = true;
  o->m_nTurnRate = 10;
  Start(o);
  o->m_nSpeedSteps = 0;
  o->Move(o->m_nMoveFlags);
  EXPECT_EQ(o->m_nTurnLock, 1);
  EXPECT_EQ(o->m_nAngle, 10);
  o->m_ptFixedTarget = {300, 300};  // down and right: unlocked this would turn to smaller angles
  o->Move(o->m_nMoveFlags);
  // The lock set by the first turn (m_nTurnLock 1) keeps turning toward larger angles, even though
  // the new point lies down and to the right: 10 + 10 = 20.
  EXPECT_EQ(o->m_nAngle, 20);
  o->m_bUseTurnLock = false;
  o->Move(o->m_nMoveFlags);
  // Without the lock, the point down and to the right turns the object back: 20 - 10 = 10.
  EXPECT_EQ(o->m_nAngle, 10);
}

TEST_F(MoveObjectTest, AcceleratingHomingBendsTheStepAndTakesItsAngleFromIt) {
  auto* o = NewMover(100, 100);
  o->m_bKillOffScreen = false;
  o->m_nMoveFlags = CMoveObject::eMove_HomingAccelerate;
  o->m_bFixedTarget = true;
  o->m_ptFixedTarget = {105, -1000};  // straight up from the centre
  o->m_nTurnRate = 16;
  o->m_nSpeed = 2;
  Start(o);
  o->Move(o->m_nMoveFlags);
  EXPECT_EQ(o->m_nDirX, 0x10000);
  // The y step is 16 / 2 = 8 pixels, 0x80000 in 16.16, while the x step stays at one pixel.
  EXPECT_EQ(o->m_nDirY, 0x10000 * 16 / 2);
  // The angle is taken with the step's y negated: atan2(-8, 1) x 256 / pi, made 0..511.
  EXPECT_EQ(o->m_nAngle, 512 - 117);
}

TEST_F(MoveObjectTest, PatternTurningLeftOrUpStepsBackBySpriteSizeAndMayMergeOffsets) {
  auto* o = NewMover(300, 200, 30, 20);
  o->m_bKillOffScreen = false;
  o->m_bMergeOnPattern = true;
  o->SetOffset(4, 6);
  o->AddPattern(CreateShotParam(0, CMoveObject::eMove_TurnBack, 0, 0, 1, 256, false, 0, 255, 2, 0, 0));
  o->AddPattern(CreateShotParam(0, CMoveObject::eMove_TurnBack, 0, 0, 1, 128, false, 0, 255, 2, 0, 0));
  o->AddPattern(CreateShotParam(0, CMoveObject::eMove_TurnBack, 0, 0, 1, 128, false, 0, 255, 2, 0, 0));
  // Here the state is set to active directly, with no UpdateStates, and each pattern is driven by
  // calling Move(0).
  o->m_nState = CGameObject::eState_Active;
  o->Move(0);
  int x = 0, y = 0;
  o->GetOffset(&x, &y);
  EXPECT_EQ(x, 0);
  // The offset of (4, 6) is merged into the position and then cleared, giving 304 and 206. The
  // turn to angle 256, which faces left, then steps back one sprite width: 304 - 30 = 274.
  EXPECT_EQ(o->m_nX, 300 + 4 - 30);  // merged, then one width back
  EXPECT_EQ(o->m_nY, 200 + 6);
  o->Move(0);
  o->Move(0);  // second pattern: angle 256 -> 128
  // The turn to angle 128, which faces up, steps back one sprite height: 206 - 20 = 186.
  EXPECT_EQ(o->m_nY, 206 - 20);
  o->Move(0);
  o->Move(0);  // third pattern: same angle and motion, no step back
  EXPECT_EQ(o->m_nY, 186);
}

TEST_F(MoveObjectTest, CustomHitRectangleFollowsThePosition) {
  auto* o = NewMover(50, 60, 100, 100);
  o->m_bCustomHit = true;
  o->m_rcCustomHit = {10, 20, 30, 40};
  const RECT* r = o->GetHitRect(0);
  // The custom box is offset by the position: 50 + 10 = 60, 60 + 20 = 80, 50 + 30 = 80 and 60 + 40
  // = 100.
  EXPECT_EQ(r->left, 60);
  EXPECT_EQ(r->top, 80);
  EXPECT_EQ(r->right, 80);
  EXPECT_EQ(r->bottom, 100);
  o->m_bHittable = true;
  const RECT justOutside = {80, 80, 90, 90};
  // justOutside begins at x 80, exactly the hit box's right edge. Touching that edge does not
  // count as a hit.
  EXPECT_FALSE(o->IsHit(&justOutside, 0));
}

TEST_F(MoveObjectTest, FallingObjectEndsOnlyPastTheEdgeItFallsToward) {
  auto* falling = NewMover(100, -50);
  falling->m_nMoveFlags = CMoveObject::eMove_Gravity;
  falling->m_nAccelY = 0x10000;
  Start(falling);
  falling->m_nSpeedSteps = 0;
  falling->Move(falling->m_nMoveFlags);
  EXPECT_EQ(falling->m_nState, CGameObject::eState_Active);  // above the top, falling down
  falling->SetPos(100, 481);
  falling->m_nTrailCount = 0;
  // The trail is emptied, so older on-screen positions cannot keep the object alive after it is
  // moved to y 481.
  falling->m_aTrailX[0] = CMoveObject::kTrailUnset;
  falling->Move(falling->m_nMoveFlags);
  // Placed at y 481, below the 480 bottom, while falling downward, the object is destroyed.
  EXPECT_EQ(falling->m_nState, CGameObject::eState_Destroy);
}

}  // namespace
