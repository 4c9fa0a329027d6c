#include "game/scenes/CScreenTransition.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/transition/TransitionBlt.h"
#include "tests/game/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using scene_test::Log;
using scene_test::StandInFactory;
using scene_test::StandInScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two distinct colours for the old and new scenes; only their difference matters.
constexpr DWORD kOld = 0xFF0000;
constexpr DWORD kNew = 0x0000FF;
constexpr int kSize = 8;

// Installed in SetUp so that planes created for snapshots are DIB planes, which lets PixelAt cast
// them and read pixels.
class DIBFactory : public IPlaneFactory {
 public:
  CAbstractPlane* CreatePlane() override { return new CDIBPlane(); }
};

// Setting the fill colour and then clearing leaves the whole plane in that one colour.
void Fill(CAbstractPlane* plane, DWORD colour) {
  auto* dib = static_cast<CDIBPlane*>(plane);
  dib->GetImpl()->SetFillColor(colour);
  dib->Clear();
}

DWORD PixelAt(CAbstractPlane* plane, int x, int y) {
  // Only the low 24 bits are compared, so whatever the top byte holds does not affect the checks.
  return static_cast<CDIBPlane*>(plane)->GetImpl()->GetPixel(x, y) & 0xFFFFFF;
}

// A transition that only records what it is asked to draw.
struct Call {
  int phase;
  CAbstractPlane* dst;
  CAbstractPlane* src;
  int kind;
  int rate;
};
// Global because the recording transition is registered once and outlives each fixture; SetUp
// empties it.
std::vector<Call> g_calls;
class RecordingTransition : public ITransition {
 public:
  int Blt(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, int rate,
          const RECT* clip) override {
    // Every blend is expected over the whole plane, at the origin and without a clip rectangle.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(clip, nullptr);
    g_calls.push_back({phase, dst, src, kind, rate});
    return 0;
  }
};
int RecordingTransitionNo() {
  // The static local registers the recorder only once, and every test reuses the same number.
  static const int no = AddUserTransition(new RecordingTransition);
  return no;
}

class ScreenTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_PlaneFactory.Reset(new DIBFactory);
    g_calls.clear();
    target.CreateSurface(kSize, kSize);
    factory = new StandInFactory(nullptr, log);
    control = std::make_unique<CSceneControl>(CRingPtr<CMySceneFactory>(factory));
    // The controller stays owned by the unique_ptr; the transition is given it with the false
    // flag.
    transition.SetSceneControl(CRingPtr<CSceneControl>(control.get(), false));
    factory->painters[0] = [](StandInScene&, CAbstractPlane* p) { Fill(p, kOld); };
    factory->painters[1] = [](StandInScene&, CAbstractPlane* p) { Fill(p, kNew); };
    // Scene 1 exists but has no script, so it only paints and counts frames.
    factory->scripts[1] = nullptr;
  }
  void TearDown() override { s_PlaneFactory.Reset(nullptr, false); }

  // Scene 0 hands over to scene 1 in its second frame with the given transition.
  void ChangeInSecondFrame(int no, bool alsoExit = false) {
    factory->scripts[0] = [this, no, alsoExit](StandInScene& s, int frame) {
      if (frame != 2) return;
      // In frame 2 the target still holds scene 0's frame-1 picture, which becomes the old-picture
      // snapshot before the change is requested.
      transition.SetSnapshot(&target, CScreenTransition::kOldPicture);
      transition.Start(no, 16, 0, 256);
      if (alsoExit)
        s.m_lpSceneControl->ExitScene();
      else
        s.m_lpSceneControl->JumpScene(1);
    };
    control->JumpScene(0);
    // The first Draw runs only scene 0's first frame, so no transition is active yet.
    ASSERT_EQ(transition.Draw(&target), 0);
    ASSERT_FALSE(transition.IsActive());
    ASSERT_EQ(PixelAt(&target, 3, 3), kOld);
    log.Take();
  }

  Log log;
  CDIBPlane target;
  StandInFactory* factory;
  std::unique_ptr<CSceneControl> control;
  CScreenTransition transition;
};

TEST_F(ScreenTransitionTest, SixteenFramesShowPhasesZeroTo240OverTheOldPictureWhileScenesStandStill) {
  ChangeInSecondFrame(RecordingTransitionNo());

  // The turn of the change: the old scene's last frame, the new one's first frame onto the
  // target, then once more into the new-picture snapshot.
  EXPECT_EQ(transition.Draw(&target), 0);
  // Scene 1 draws twice in the changing turn: once onto the target and once into the new-picture
  // snapshot.
  EXPECT_THAT(log.Take(), ElementsAre("0:draw", "0:move", "0:dtor", "1:init", "1:draw", "1:move",
                                      "1:draw", "1:move"));
  CAbstractPlane* fresh = transition.GetSnapshot(CScreenTransition::kNewPicture);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(PixelAt(fresh, 0, 0), kNew);
  EXPECT_EQ(PixelAt(transition.GetSnapshot(CScreenTransition::kOldPicture), 7, 7), kOld);

  // The changing turn already counted as the first of the 16 blend turns, so 15 more follow with
  // no scene activity.
  for (int turn = 2; turn <= 16; ++turn) {
    ASSERT_TRUE(transition.IsActive()) << turn;
    EXPECT_EQ(transition.Draw(&target), 0);
  }
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_FALSE(transition.IsActive());

  ASSERT_EQ(g_calls.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // With step 16 starting at 0, the phases run 0, 16, ..., 240. The next step would reach the
    // end value 256, so the transition stops after 16 calls.
    EXPECT_EQ(g_calls[i].phase, 16 * i);
    EXPECT_EQ(g_calls[i].dst, &target);
    EXPECT_EQ(g_calls[i].src, fresh);
    EXPECT_EQ(g_calls[i].kind, 0);
    // The recorded rate is 255 although Start was given 256.
    EXPECT_EQ(g_calls[i].rate, 255);
  }
  // The recording effect draws nothing: what shows is the old picture.
  EXPECT_EQ(PixelAt(&target, 5, 1), kOld);

  // The next turn belongs to the new scene again.
  EXPECT_EQ(transition.Draw(&target), 0);
  EXPECT_THAT(log.Take(), ElementsAre("1:draw", "1:move"));
  EXPECT_EQ(g_calls.size(), 16u);
  EXPECT_EQ(PixelAt(&target, 5, 1), kNew);
}

TEST_F(ScreenTransitionTest, UnknownTransitionStillRunsItsFramesShowingTheOldPicture) {
  // No transition is registered as 9999: no blend happens, but the 16 turns still pass with the
  // old picture showing.
  ChangeInSecondFrame(9999);
  int turns = 0;
  do {
    EXPECT_EQ(transition.Draw(&target), 0);
    EXPECT_EQ(PixelAt(&target, 2, 2), kOld);
    ++turns;
  } while (transition.IsActive() && turns < 100);
  EXPECT_EQ(turns, 16);
  transition.Draw(&target);
  EXPECT_EQ(PixelAt(&target, 2, 2), kNew);
}

TEST_F(ScreenTransitionTest, ExitRequestedWithATransitionEndsAtOnceWithoutBlending) {
  ChangeInSecondFrame(RecordingTransitionNo(), true);
  // An exit requested together with a transition ends the turn with 1 at once, with no blend and
  // no new-picture snapshot taken.
  EXPECT_EQ(transition.Draw(&target), 1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(transition.GetSnapshot(CScreenTransition::kNewPicture), nullptr);
}

TEST_F(ScreenTransitionTest, SceneWithoutTransitionsGetsEveryFrame) {
  factory->scripts[0] = [this](StandInScene& s, int frame) {
    // A scene flagged this way is never held up: Start has no visible effect, and the scene gets
    // all four frames.
    s.m_bNoTransition = true;
    if (frame == 2) {
      transition.SetSnapshot(&target, CScreenTransition::kOldPicture);
      transition.Start(RecordingTransitionNo(), 16, 0, 256);
    }
  };
  control->JumpScene(0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(transition.Draw(&target), 0);
  EXPECT_EQ(static_cast<StandInScene*>(control->GetScene())->m_frames, 4);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ScreenTransitionTest, StartSetsThePhaseRangeAndStep) {
  // Start's third argument becomes the current phase at once.
  transition.Start(3, 64, 32, 200);
  EXPECT_TRUE(transition.IsActive());
  EXPECT_EQ(transition.GetPhase(), 32);
  EXPECT_EQ(transition.GetTransitionNo(), 3);
}

TEST_F(ScreenTransitionTest, SnapshotCopiesThePictureAndRefusesSlotsOutsideTheTable) {
  Fill(&target, 0x123456);
  transition.SetSnapshot(&target, 0);
  // Refilling the target afterwards shows that the snapshot is a copy, not a reference to the
  // target.
  Fill(&target, 0);
  CAbstractPlane* copy = transition.GetSnapshot(0);
  ASSERT_NE(copy, nullptr);
  int w = 0, h = 0;
  copy->GetSize(&w, &h);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  EXPECT_EQ(PixelAt(copy, 7, 0), 0x123456u);

  // Slot 4 and slot -1 are refused, and a null source leaves slot 0 empty.
  transition.SetSnapshot(&target, 4);
  transition.SetSnapshot(&target, -1);
  EXPECT_EQ(transition.GetSnapshot(4), nullptr);
  transition.SetSnapshot(nullptr, 0);
  EXPECT_EQ(transition.GetSnapshot(0), nullptr);
}

}  // namespace
