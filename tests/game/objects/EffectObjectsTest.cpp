// The small effect objects: rise-fade, the two flashes, the trail and the mouse sprite, run
// through the real object walks and read back from the draw target.
#include "StageTestSupport.h"
#include "game/objects/CObjectEXCEffect.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectEXWiz.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CObjectFlashFollow.h"
#include "game/objects/CObjectFlashSE.h"
#include "game/objects/CObjectRiseFade.h"
#include "game/objects/CObjectSpriteScale.h"
#include "game/objects/CObjectTrail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using EffectObjectsTest = StageTest;

// Frames until the object is deleted (its drawn boxes and alphas recorded on the way).
struct Record {
  int frames = 0;
  std::vector<RECT> boxes;
  std::vector<int> alphas;
};

TEST_F(EffectObjectsTest, RiseFadeSinksFadesAndShrinksForTwentyFourMoves) {
  auto* fade = Make<CObjectRiseFade>(OBJECT_RISEFADE);
  EXPECT_EQ(fade->m_nLayer, 2);
  fade->SetSprite(99);
  fade->SetSpriteNo(3);
  fade->m_nDrawMode = 1;
  fade->SetPos(100, 100);
  fade->m_nState = CGameObject::eState_Start;
  const int id = fade->m_nID;
  Record run;
  while (CGameObject* o = CGameObject::FindObject(id)) {
    run.alphas.push_back(o->GetAlpha());
    Step();
    run.boxes.push_back(Drawn());
    ++run.frames;
  }
  ASSERT_EQ(run.frames, 24);
  // Moved once: one pixel lower and 2% smaller; the last drawn frame is far smaller.
  EXPECT_EQ(run.boxes[1], (RECT{100, 101, 115, 116}));
  EXPECT_EQ(run.alphas[1], 247);
  EXPECT_EQ(run.alphas[23], 255 - 23 * 8);
  const RECT& end = run.boxes[23];
  EXPECT_LT(end.right - end.left, 12);
  EXPECT_GT(end.right - end.left, 0);
  EXPECT_GE(end.top, 100 + 20);
}

TEST_F(EffectObjectsTest, FlashesFadeForTwentyFourFramesAndOneFollowsItsOwner) {
  auto* owner = new CountingMover;
  owner->m_bKillOffScreen = false;
  owner->SetPos(200, 150);
  owner->m_nState = CGameObject::eState_Start;
  auto* follow = Make<CObjectFlashFollow>(OBJECT_FLASHFOLLOW);
  auto* still = Make<CObjectFlashSE>(OBJECT_FLASHSE);
  for (CGameObject* f : {(CGameObject*)follow, (CGameObject*)still}) {
    EXPECT_EQ(f->m_nLayer, 3);
    EXPECT_EQ(f->GetSpriteNo(), 9);
    f->SetOwner(owner);
    f->SetPos(200, 150);
    f->m_nState = CGameObject::eState_Start;
  }
  follow->SetOffset(40, 5);
  still->SetPos(400, 300);
  const int ids[2] = {follow->m_nID, still->m_nID};
  Step();
  Draw();
  // Additive at alpha 247 over black: both flashes show where they are.
  EXPECT_EQ(Drawn(), (RECT{240, 155, 416, 316}));
  EXPECT_NE(target.At(245, 160), 0);
  EXPECT_NE(target.At(405, 305), 0);
  owner->SetPos(100, 100);
  Step();
  Draw();
  EXPECT_NE(target.At(145, 110), 0);
  EXPECT_EQ(target.At(245, 160), 0);
  for (int i = 2; i < 23; ++i) {
    Step();
    EXPECT_NE(CGameObject::FindObject(ids[0]), nullptr) << i;
    EXPECT_NE(CGameObject::FindObject(ids[1]), nullptr) << i;
  }
  Step();  // the 24th move
  EXPECT_EQ(CGameObject::FindObject(ids[0]), nullptr);
  EXPECT_EQ(CGameObject::FindObject(ids[1]), nullptr);
  Frame();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 1);
}

TEST_F(EffectObjectsTest, TrailCirclesItsOwnerAndFiresItsShotsAtTheEnd) {
  auto* owner = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  owner->SetPos(300, 200);
  owner->SetVisible(false);
  owner->m_nState = CGameObject::eState_Start;
  auto* trail = Make<CObjectTrail>(OBJECT_TRAIL);
  EXPECT_EQ(trail->GetAlpha(), 160);
  EXPECT_EQ(trail->m_nLayer, 3);
  trail->SetSprite(99);
  trail->SetSpriteNo(2);
  trail->SetOwner(owner);
  trail->m_nRadius = 44;  // ends after 11 moves
  trail->m_nOrbitAngle = 128;
  trail->m_nShotCount = 7;  // more than the four slots it has
  for (int i = 0; i < 4; ++i) trail->SetShot(i, CreateShotParam(5, 0x01, 1, 4, 0, 128 * i, false, 1, 200, 0, 0, 0));
  trail->SetShot(4, CreateShotParam(5, 0x01, 1, 4, 0, 0, false, 1, 200, 0, 0, 0));  // no such slot
  trail->m_nState = CGameObject::eState_Start;
  const int id = trail->m_nID;
  Step();
  // Radius 40 straight below the owner (sine of a quarter turn, screen y downward).
  EXPECT_EQ(trail->m_nX, 300);
  EXPECT_EQ(trail->m_nY, 240);
  EXPECT_EQ(trail->m_anTrailY[23], 240);
  Draw();
  // The newest point is drawn at 2/3 of 23/24 of the frame: 10 x 10 centred in the cell.
  EXPECT_EQ(Drawn(), (RECT{303, 243, 313, 253}));
  int frames = 1;
  while (CGameObject::FindObject(id) && frames < 50) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 11);
  std::vector<CObjectEXShot*> shots;
  for (CRegisteredObject* r = CRegisteredObject::First(); r; r = CRegisteredObject::Next(r))
    if (auto* s = dynamic_cast<CObjectEXShot*>(r)) shots.push_back(s);
  ASSERT_EQ(shots.size(), 4u);
  for (CObjectEXShot* s : shots) {
    EXPECT_TRUE(s->m_bClash);
    EXPECT_EQ(s->GetAlphaSpeed(), 8);
    EXPECT_EQ(s->m_nRotationSpeed, -8);
    EXPECT_EQ(s->GetOwner(), owner);
    EXPECT_EQ(s->GetAlpha(), 200);
  }
}

TEST_F(EffectObjectsTest, TrailWithoutOwnerEndsWithoutFiring) {
  auto* trail = Make<CObjectTrail>(OBJECT_TRAIL);
  trail->SetShot(0, CreateShotParam(5, 0x01, 1, 4, 0, 0, false, 1, 200, 0, 0, 0));
  trail->m_nState = CGameObject::eState_Start;
  Step();
  Step();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

TEST_F(EffectObjectsTest, SpriteScaleFollowsTheMouseAndStaysOnScreen) {
  auto* s = Make<CObjectSpriteScale>(OBJECT_SPRITESCALE);
  EXPECT_EQ(s->m_nLayer, 5);
  EXPECT_EQ(s->GetSpriteNo(), 11);
  s->SetLife(0, 3);
  s->m_nState = CGameObject::eState_Start;
  struct Case {
    int mx, my;
    RECT box;
  } cases[] = {{320, 240, {312, 232, 328, 248}}, {2, 3, {0, 0, 16, 16}}, {700, 479, {624, 464, 640, 480}}};
  for (const Case& c : cases) {
    Mouse(c.mx, c.my);
    Step();
    Draw();
    EXPECT_EQ(Drawn(), c.box) << c.mx;
  }
  Step();
  Frame();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

TEST_F(EffectObjectsTest, SpecialAttackPictureSlidesAcrossAndFades) {
  auto* owner = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  owner->SetVisible(false);
  auto* picture = Make<CObjectEXCEffect>(OBJECT_EXCEFFECT);
  EXPECT_EQ(picture->m_nLayer, 5);
  picture->SetOwner(owner);
  picture->SetCharacter(0);
  picture->m_nState = CGameObject::eState_Start;
  // Facing right it comes in from the left: 20 pixels a frame, then 10, then 5.
  struct Mark {
    int frame;
    int x;
  } marks[] = {{20, -550 + 400 + 312}, {30, -550 + 400 + 100 + 312}, {50, -550 + 400 + 200 + 50 + 312}};
  int frame = 0;
  for (const Mark& m : marks) {
    while (frame < m.frame) {
      Step();
      ++frame;
    }
    Draw();
    SCOPED_TRACE(m.frame);
    EXPECT_EQ(Drawn(), (RECT{m.x, 232, m.x + 16, 248}));
    // Blended at 255 - 4 f: paler as it goes.
    const uint16_t v = target.At(m.x + 8, 240);
    EXPECT_LT(v & 0x7C00, Colour(0) & 0x7C00);
  }
  // Faded out after 64 frames, gone after 200.
  while (frame < 70) {
    Step();
    ++frame;
  }
  Draw();
  EXPECT_EQ(Drawn(), (RECT{0, 0, 0, 0}));
}

TEST_F(EffectObjectsTest, SpecialAttackEffectLightsTheTopOfTheScreenAndHitsOnlyInItsWindow) {
  auto* owner = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  owner->SetVisible(false);
  auto* wiz = Make<CObjectEXWiz>(OBJECT_EXWIZ);
  wiz->SetOwner(owner);
  wiz->m_nState = CGameObject::eState_Start;
  Step();
  EXPECT_TRUE(owner->m_bSpecialMode);
  EXPECT_EQ(owner->m_nAngle, 384);
  Draw();
  // Its first animation, centred at the top, additive.
  EXPECT_NE(target.At(320, 8), 0);
  for (int f = 1; f < 80; ++f) Step();
  EXPECT_FALSE(wiz->m_bHitCheck);
  Step();
  EXPECT_TRUE(wiz->m_bHitCheck);
  RECT* hit = wiz->GetHitRect(0);
  EXPECT_EQ(*hit, (RECT{0, 0, 640, 480}));
  for (int f = 81; f < 131; ++f) Step();
  EXPECT_FALSE(wiz->m_bHitCheck);
}

}  // namespace
