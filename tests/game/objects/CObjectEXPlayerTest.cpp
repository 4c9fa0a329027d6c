#include "game/objects/CObjectEXPlayer.h"

#include "StageTestSupport.h"
#include "game/objects/CObjectCombo.h"
#include "game/objects/CObjectEXCEffect.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CObjectEXWiz.h"
#include "game/objects/CObjectFlashFollow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class EXPlayerTest : public StageTest {
 protected:
  CObjectEXPlayer* Start(int x, int y) {
    auto* p = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
    p->SetPos(x, y);
    p->m_bInputOn = true;
    p->m_nState = CGameObject::eState_Start;
    Step();
    return p;
  }
  static std::vector<CGameObject*> OfType(int type) {
    std::vector<CGameObject*> out;
    for (CRegisteredObject* r = CRegisteredObject::First(); r; r = CRegisteredObject::Next(r)) {
      auto* o = dynamic_cast<CGameObject*>(r);
      if (o && o->m_bAlive && o->m_nType == type) out.push_back(o);
    }
    return out;
  }
};

TEST_F(EXPlayerTest, FireKeyShootsAnArcThatEndsAtTheMouse) {
  app.m_nLevel = 4;
  CObjectEXPlayer* p = Start(100, 300);
  EXPECT_EQ(p->m_nDifficulty, 4);
  ASSERT_EQ(OfType(OBJECT_COMBO).size(), 1u);
  EXPECT_EQ(OfType(OBJECT_COMBO)[0]->m_nID, p->m_nComboID);
  EXPECT_TRUE(OfType(OBJECT_EXSHOT).empty());

  Mouse(400, 100);
  key.SetReplayKey(CObjectEXPlayerBase::eKey_Fire, true);
  Step();
  // The player faces the mouse from the centre of its 16 x 16 frame.
  EXPECT_EQ(p->m_nAngle, (int)(std::atan2(308.0 - 100, 400.0 - 108) * 256 / M_PI));
  EXPECT_EQ(p->m_nPlayerMode, CObjectEXPlayerBase::eMode_Shoot);
  EXPECT_EQ(p->m_nEnergy, 99);
  auto shots = OfType(OBJECT_EXSHOT);
  ASSERT_EQ(shots.size(), 1u);
  auto* shot = dynamic_cast<CObjectEXShot*>(shots[0]);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetOwner(), p);
  EXPECT_TRUE(shot->m_bClash);
  EXPECT_TRUE(shot->m_bFixedTarget);
  EXPECT_EQ(shot->m_ptFixedTarget.x, 368);
  EXPECT_EQ(shot->m_ptFixedTarget.y, 68);
  EXPECT_EQ(shot->GetSpriteNo(), 10);

  // Held on, the 18-frame shooting pose allows no second shot in the next three frames.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(OfType(OBJECT_EXSHOT).size(), 1u);
  EXPECT_EQ(p->m_nEnergy, 99);

  // The shot swings out to the right and comes in on the aim point: 353 pixels in 44 frames.
  const int id = shot->m_nID;
  POINT last = {shot->m_nX, shot->m_nY};
  int maxX = last.x, frames = 4;
  // An ended shot is freed only in the frame after it ended.
  for (CGameObject* s = shot; s && frames < 200;) {
    Step();
    ++frames;
    last = {s->m_nX, s->m_nY};
    maxX = std::max(maxX, (int)s->m_nX);
    if (!CGameObject::FindObject(id)) s = nullptr;
  }
  // The first move only takes up the pattern, so the curve stops one step short of its end.
  EXPECT_NEAR(last.x, 368, 4);
  EXPECT_NEAR(last.y, 68, 4);
  EXPECT_GT(maxX, 368);
  EXPECT_EQ(frames, 46);
  // Held all along: one more shot each time the pose runs out, at 2 energy each.
  EXPECT_EQ(p->m_nEnergy, 99 - 2 * 2);
}

TEST_F(EXPlayerTest, MouseButtonsFireChargeAndStartTheSpecialAttack) {
  CObjectEXPlayer* p = Start(200, 200);
  Mouse(500, 200, true, false);
  Step();
  EXPECT_EQ(OfType(OBJECT_EXSHOT).size(), 1u);
  EXPECT_EQ(p->m_nEnergy, 99);
  Mouse(500, 200);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(p->m_nPlayerMode, 0);

  // Charging adds 5 energy every 7 frames and runs the particle ring.
  p->m_nEnergy = 50;
  Mouse(500, 200, false, true);
  for (int i = 0; i < 8; ++i) Step();
  EXPECT_EQ(p->m_nEnergy, 55);
  EXPECT_TRUE(p->m_bParticles);
  EXPECT_EQ(p->m_nParticleCount, 1);
  for (int i = 0; i < 7; ++i) Step();
  EXPECT_EQ(p->m_nEnergy, 60);

  // Both buttons: the special attack pauses everything but the player's own objects.
  Mouse(500, 200, true, true);
  Step();
  EXPECT_EQ(p->m_nSpecials, 2);
  EXPECT_EQ(p->m_nSpecialsUsed, 1);
  EXPECT_TRUE(p->m_bSpecialMode);
  EXPECT_EQ(p->m_nPlayerMode, CObjectEXPlayerBase::eMode_Special);
  ASSERT_EQ(OfType(OBJECT_EXWIZ).size(), 1u);
  ASSERT_EQ(OfType(OBJECT_EXCEFFECT).size(), 1u);
  EXPECT_TRUE(app.m_bPause);
  EXPECT_EQ(app.m_lpPauseOwner, p);
  auto* bystander = Make<CObjectEXShot>(OBJECT_EXSHOT);
  bystander->SetPos(10, 10);
  bystander->m_nState = CGameObject::eState_Start;
  Mouse(500, 200);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(bystander->m_nFrameCount, 0);  // paused
  EXPECT_EQ(OfType(OBJECT_EXSHOT).size(), 1u);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_FALSE(app.m_bPause);  // released at the effect's frame 100
  EXPECT_GT(bystander->m_nFrameCount, 0);
  bystander->m_nState = CGameObject::eState_Destroy;
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_FALSE(p->m_bSpecialMode);
  EXPECT_EQ(p->m_nPlayerMode, 0);
  EXPECT_EQ(app.m_nStageLevel, 255);
  EXPECT_TRUE(OfType(OBJECT_EXWIZ).empty());
  EXPECT_TRUE(OfType(OBJECT_EXCEFFECT).empty());
  EXPECT_TRUE(OfType(OBJECT_WINDOW).empty());  // the sparkles have gone too
}

TEST_F(EXPlayerTest, HitsBlinkAndTheLastHitPointPutsThePlayerDown) {
  CObjectEXPlayer* p = Start(200, 200);
  p->m_nLife = 2;
  auto* enemy = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  enemy->SetSide(1);
  auto fire = [&] { return enemy->CreateShotEx(220, 220, 3, 0x01, 1, 0, 0, 0, false, 0, 255, 0, OBJECT_EXSHOT); };
  CGameObject* first = fire();
  Step();
  EXPECT_EQ(p->m_nLife, 1);
  // Whether the player moved before or after the shot in this frame decides whether its
  // timers have counted once already.
  EXPECT_TRUE(p->m_bInvincible);
  EXPECT_GE(p->m_nBlinkTime, 29);
  EXPECT_EQ(p->m_nPlayerMode, CObjectEXPlayerBase::eMode_Hit);
  EXPECT_EQ(enemy->m_nCombo, 1);
  EXPECT_EQ(enemy->m_nComboTime, 30);
  ASSERT_EQ(OfType(OBJECT_FLASHFOLLOW).size(), 1u);
  EXPECT_EQ(OfType(OBJECT_FLASHFOLLOW)[0]->GetOwner(), p);
  EXPECT_EQ(first->m_nState, CGameObject::eState_Destroy);
  // The next drawn frame shows the player's shape in white, then paler than its colour.
  Draw();
  const uint16_t flashed = target.At(208, 208);
  EXPECT_NE(flashed & 0x03E0, 0);
  Step();
  Draw();
  const uint16_t pale = target.At(208, 208);
  EXPECT_NE(pale, Colour(0));
  EXPECT_EQ(pale & 0x03E0, 0);

  // While blinking a hit is refused.
  CGameObject* refused = fire();
  Step();
  EXPECT_EQ(p->m_nLife, 1);
  EXPECT_EQ(refused->m_nState, CGameObject::eState_Active);
  refused->m_nState = CGameObject::eState_Destroy;
  int frames = 0;
  while (p->m_bInvincible && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, 27);
  EXPECT_LE(frames, 28);
  Draw();
  EXPECT_EQ(target.At(208, 208), Colour(0));

  CGameObject* last = fire();
  const int lastID = last->m_nID;
  Step();
  EXPECT_EQ(p->m_nLife, 0);
  EXPECT_TRUE(p->m_bDown);
  EXPECT_EQ(p->m_nKillerID, lastID);
  EXPECT_EQ(p->m_nPlayerMode, CObjectEXPlayerBase::eMode_Down);
  EXPECT_GE(p->m_nDownTime, 59);
  // Down, it reads no input, and two seconds later the stage hears of it.
  Mouse(500, 200, true, false);
  frames = 0;
  while (!app.m_bStageFlag[0] && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 60);
  EXPECT_TRUE(OfType(OBJECT_EXSHOT).empty());
}

TEST_F(EXPlayerTest, InputStaysOffUntilSwitchedOn) {
  CObjectEXPlayer* p = Start(200, 200);
  p->m_bInputOn = false;
  const int angle = p->m_nAngle;
  Mouse(500, 200, true, true);
  key.SetReplayKey(CObjectEXPlayerBase::eKey_Fire, true);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(p->m_nAngle, angle);
  EXPECT_EQ(p->m_nEnergy, 100);
  EXPECT_EQ(p->m_nSpecials, 3);
  EXPECT_TRUE(OfType(OBJECT_EXSHOT).empty());
}

TEST_F(EXPlayerTest, DebugModeAddsAMarkerAndTheExtraKeyAndSparksRiseOffThePlayer) {
  app.m_bDebug = true;
  auto* p = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  p->SetPos(100, 100);
  p->m_nState = CGameObject::eState_Start;
  Step();
  auto markers = OfType(OBJECT_WINDOW);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->m_nID, p->m_nMarkerID);
  EXPECT_EQ(markers[0]->GetSpriteNo(), 20);
  EXPECT_EQ(markers[0]->GetOwner(), p);
  p->m_bInputOn = true;
  key.SetReplayKey(CObjectEXPlayerBase::eKey_Extra, true);
  Step();
  EXPECT_TRUE(app.m_bStageFlag[0]);

  p->m_bSpark = true;
  p->m_nSparkSprite = 99;
  p->m_nSparkMotion = 12;
  for (int i = 0; i < 3; ++i) Step();
  auto sparks = OfType(OBJECT_RISEFADE);
  ASSERT_EQ(sparks.size(), 3u);
  for (CGameObject* s : sparks) {
    EXPECT_EQ(s->GetSpriteNo(), 12);
    EXPECT_GE(s->m_nX, 100);
    EXPECT_LT(s->m_nX, 116);
  }
}

}  // namespace
