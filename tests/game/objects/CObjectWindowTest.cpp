/*
 * Tests the base window object: the frame it starts moving on, the frame after which it destroys
 * itself, how scaling shrinks it around its centre, and which types the factory builds as windows.
 * CountingWindow counts calls to Move and sets a size directly, so no sprite set is needed.
 */
#include "game/objects/CObjectWindow.h"

#include "ObjectTestSupport.h"
#include "game/objects/CMyObjectFactory.h"
#include "game/objects/ObjectType.h"

#include <gtest/gtest.h>

namespace {

// Counts the movement runs and has a sprite size without a sprite set.
class CountingWindow : public CObjectWindow {
 public:
  void Move(int nFlags) override {
    ++moves;
    CObjectWindow::Move(nFlags);
  }
  // Sprite and draw sizes are set together so the scaling step has a size to centre on.
  void Size(int w, int h) {
    m_nSpriteWidth = m_nDrawWidth = w;
    m_nSpriteHeight = m_nDrawHeight = h;
  }
  int moves = 0;
};

using ObjectWindowTest = ObjectSetTest;

// With SetLife(10, 50), frames 1 to 10 only count, frame 11 is the first Move, and the 51st frame
// destroys it. The frame after that frees it, leaving no registered object.
TEST_F(ObjectWindowTest, WaitsForItsStartFrameAndDiesAfterItsEndFrame) {
  auto* w = new CountingWindow;
  w->OnInit();
  w->SetLife(10, 50);
  w->m_nState = CGameObject::eState_Start;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(w->moves, 0);
  EXPECT_EQ(w->m_nFrameCount, 10);
  Frame();
  EXPECT_EQ(w->moves, 1);
  for (int i = 11; i < 50; ++i) Frame();
  EXPECT_EQ(w->m_nState, CGameObject::eState_Active);
  Frame();  // the 51st active frame
  EXPECT_EQ(w->m_nState, CGameObject::eState_Destroy);
  Frame();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
}

TEST_F(ObjectWindowTest, NoEndFrameLivesOn) {
  auto* w = new CountingWindow;
  w->OnInit();
  w->m_nState = CGameObject::eState_Start;
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(w->m_nState, CGameObject::eState_Active);
  EXPECT_EQ(w->moves, 200);
}

// Scale starts at 0x10000 and drops by 0x4000 per frame. At 0xC000 the 64x32 picture is 48x24,
// offset (8, 4), so the position is (108, 54). Two frames later the floor 0x8000 holds: 32x16,
// offset (16, 8), giving (116, 58).
TEST_F(ObjectWindowTest, ShrinkingKeepsThePictureCentredAndStopsAtTheBound) {
  auto* w = new CountingWindow;
  w->OnInit();
  w->Size(64, 32);
  w->SetPos(100, 50);
  w->m_nScaleStep = -0x4000;
  w->m_nScaleMin = 0x8000;
  w->m_nState = CGameObject::eState_Start;
  Frame();
  int scale = 0;
  w->GetScale(&scale);
  EXPECT_EQ(scale, 0xC000);
  EXPECT_EQ(w->m_nCenterX, 8);
  EXPECT_EQ(w->m_nCenterY, 4);
  EXPECT_EQ(w->m_nX, 108);
  EXPECT_EQ(w->m_nY, 54);
  Frame();
  Frame();
  w->GetScale(&scale);
  EXPECT_EQ(scale, 0x8000);
  EXPECT_EQ(w->m_nX, 116);
  EXPECT_EQ(w->m_nY, 58);
}

TEST_F(ObjectWindowTest, TheFactoryMakesTheWindowClasses) {
  CMyObjectFactory factory(nullptr);
  // Every one of the three types must come back as a CObjectWindow carrying its own type number.
  for (int n : {OBJECT_WINDOW, OBJECT_MESSAGEWINDOW, OBJECT_NAMEPLATE}) {
    CGameObject* o = factory.CreateObject(n);
    ASSERT_NE(o, nullptr) << n;
    EXPECT_NE(dynamic_cast<CObjectWindow*>(o), nullptr) << n;
    EXPECT_EQ(o->m_nType, n);
  }
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 3);
}

}  // namespace
