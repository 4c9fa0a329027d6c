#include "game/scenes/CSceneControl.h"

#include "tests/game/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using scene_test::Log;
using scene_test::StandInFactory;
using scene_test::StandInScene;
using ::testing::ElementsAre;

namespace {

// The controller is built lazily, so a test can fill in factory scripts before the first scene
// exists.
class SceneControlTest : public ::testing::Test {
 protected:
  // The factory gets no central object. It is handed to the controller in Control(), which then
  // owns it.
  SceneControlTest() : factory(new StandInFactory(nullptr, log)) {}
  // Scenes 0 to 4 exist and do nothing unless a test gives them a script.
  void SetUp() override {
    // Giving a number an entry, even a null one, is what lets the factory build that number; 7 and
    // 12 never get one.
    for (int n = 0; n <= 4; ++n) factory->scripts[n] = nullptr;
  }
  CSceneControl& Control() {
    if (!control) control = std::make_unique<CSceneControl>(CRingPtr<CMySceneFactory>(factory));
    return *control;
  }
  // Starts scene n and forgets what that wrote in the log.
  void StartAt(int n) {
    Control().JumpScene(n);
    // OnFrame answers 0 while the game goes on and 1 after an exit request.
    ASSERT_EQ(Control().OnFrame(nullptr), 0);
    // Take returns the entries and empties the log, so later expectations see only their own turn.
    log.Take();
  }

  Log log;
  StandInFactory* factory;  // owned by the controller
  std::unique_ptr<CSceneControl> control;
};

TEST_F(SceneControlTest, StartsWithoutSceneAndWithZeroedSharedData) {
  CSceneControl& c = Control();
  EXPECT_TRUE(c.IsEnd());
  EXPECT_EQ(c.GetSceneNo(), -1);
  EXPECT_EQ(c.GetCommand(), eSceneCmd_None);
  EXPECT_EQ(c.GetCommandScene(), -1);
  EXPECT_FALSE(c.IsNoTransition());
  for (int i = 0; i < CSceneControl::kSceneDataSize; ++i) ASSERT_EQ(c.GetSceneData()[i], 0) << i;

  StartAt(1);
  ASSERT_NE(c.GetScene(), nullptr);
  // The scene reads the controller's shared data array itself, not a copy, and gets a back pointer
  // to the controller.
  EXPECT_EQ(c.GetScene()->GetSceneData(), c.GetSceneData());
  EXPECT_EQ(c.GetScene()->m_lpSceneControl, &c);
}

TEST_F(SceneControlTest, JumpRunsTheOldSceneLastFrameThenTheNewSceneFirstFrameInOneTurn) {
  // Scene 0 asks for scene 1 in every frame, including its first.
  factory->scripts[0] = [](StandInScene& s, int) { s.m_lpSceneControl->JumpScene(1); };
  StartAt(0);
  // The start already carried out the jump: 0's first frame asked for it.
  EXPECT_EQ(Control().GetSceneNo(), 1);

  log.Take();
  Control().JumpScene(0);
  EXPECT_EQ(Control().OnFrame(nullptr), 0);
  // The old scene is destroyed before the new one is set up, and each frame draws before it moves.
  // Scene 0 lives only one frame here because its script jumps to 1 again.
  EXPECT_THAT(log.Take(), ElementsAre("1:dtor", "0:init", "0:draw", "0:move", "0:dtor", "1:init",
                                      "1:draw", "1:move"));
  EXPECT_EQ(Control().GetSceneNo(), 1);
}

TEST_F(SceneControlTest, OnlyTheLastRequestOfAFrameIsCarriedOut) {
  factory->scripts[2] = [](StandInScene& s, int frame) {
    if (frame != 2) return;
    // The call is replaced by the jump made later in the same frame, so nothing is stacked.
    s.m_lpSceneControl->CallScene(3);
    s.m_lpSceneControl->JumpScene(4);
  };
  StartAt(2);
  EXPECT_EQ(Control().OnFrame(nullptr), 0);
  EXPECT_EQ(Control().GetSceneNo(), 4);
  EXPECT_EQ(Control().GetStackDepth(), 0u);
  EXPECT_THAT(log.Take(), ElementsAre("2:draw", "2:move", "2:dtor", "4:init", "4:draw", "4:move"));
}

TEST_F(SceneControlTest, CallThenReturnRebuildsTheCallerFromItsNumber) {
  factory->scripts[2] = [](StandInScene& s, int frame) {
    if (frame == 2) s.m_lpSceneControl->CallScene(4);
  };
  factory->scripts[4] = [](StandInScene& s, int frame) {
    if (frame == 2) s.ReturnScene();
  };
  StartAt(2);
  Control().OnFrame(nullptr);
  EXPECT_EQ(Control().GetStackDepth(), 1u);
  EXPECT_THAT(log.Take(), ElementsAre("2:draw", "2:move", "2:dtor", "4:init", "4:draw", "4:move"));

  Control().OnFrame(nullptr);
  // The caller was destroyed at the call, so only its number waits. A fresh object is set up, told
  // which scene returned ("return4"), and then runs its first frame; m_frames of 1 proves it is
  // new.
  EXPECT_THAT(log.Take(), ElementsAre("4:draw", "4:move", "4:dtor", "2:init", "2:return4",
                                      "2:draw", "2:move"));
  EXPECT_EQ(Control().GetSceneNo(), 2);
  EXPECT_EQ(Control().GetStackDepth(), 0u);
  EXPECT_EQ(static_cast<StandInScene*>(Control().GetScene())->m_frames, 1);
}

TEST_F(SceneControlTest, CallKeepingTheCallerContinuesTheSameObject) {
  factory->scripts[2] = [](StandInScene& s, int frame) {
    if (frame == 2) s.m_lpSceneControl->CallSceneKeep(4);
  };
  factory->scripts[4] = [](StandInScene& s, int frame) {
    if (frame == 2) s.ReturnScene();
  };
  StartAt(2);
  CScene* caller = Control().GetScene();
  Control().OnFrame(nullptr);
  // The waiting caller gets no frames.
  EXPECT_THAT(log.Take(), ElementsAre("2:draw", "2:move", "4:init", "4:draw", "4:move"));

  Control().OnFrame(nullptr);
  // The kept object gets no init: it is told of the return and continues. Its count of 3 comes
  // from frames 1 and 2 before the call and frame 3 after it.
  EXPECT_THAT(log.Take(), ElementsAre("4:draw", "4:move", "4:dtor", "2:return4", "2:draw", "2:move"));
  EXPECT_EQ(Control().GetScene(), caller);
  EXPECT_EQ(static_cast<StandInScene*>(caller)->m_frames, 3);
}

TEST_F(SceneControlTest, PushedNumberIsBuiltAfreshOnReturn) {
  factory->scripts[1] = [](StandInScene& s, int frame) {
    if (frame != 2) return;
    // Unlike CallScene, the push is not overridden by the jump that follows. It only stacks 3,
    // which is built for the first time when 4 returns.
    s.m_lpSceneControl->PushScene(3);
    s.m_lpSceneControl->JumpScene(4);
  };
  factory->scripts[4] = [](StandInScene& s, int frame) {
    if (frame == 2) s.ReturnScene();
  };
  StartAt(1);
  Control().OnFrame(nullptr);
  EXPECT_EQ(Control().GetSceneNo(), 4);
  log.Take();
  Control().OnFrame(nullptr);
  EXPECT_THAT(log.Take(), ElementsAre("4:draw", "4:move", "4:dtor", "3:init", "3:return4",
                                      "3:draw", "3:move"));
  EXPECT_EQ(Control().GetSceneNo(), 3);
}

TEST_F(SceneControlTest, ExitAnswersOneAtOnceAndKeepsTheSceneUntilTheControllerGoes) {
  factory->scripts[0] = [](StandInScene& s, int frame) {
    if (frame == 2) s.m_lpSceneControl->ExitScene();
  };
  StartAt(0);
  // The frame that asks ends the turn: no other scene runs after it.
  EXPECT_EQ(Control().OnFrame(nullptr), 1);
  EXPECT_THAT(log.Take(), ElementsAre("0:draw", "0:move"));
  // The scene is still held after the exit, so IsEnd stays false until the controller is
  // destroyed.
  EXPECT_FALSE(Control().IsEnd());
  control.reset();
  EXPECT_THAT(log.Take(), ElementsAre("0:dtor"));
}

TEST_F(SceneControlTest, UnknownSceneOrReturnWithEmptyStackLeavesNoScene) {
  struct Case {
    const char* name;
    void (*request)(CSceneControl&);
  };
  const Case cases[] = {
      {"jump to a number without scene", [](CSceneControl& c) { c.JumpScene(7); }},
      {"jump to a number outside the table", [](CSceneControl& c) { c.JumpScene(-5); }},
      {"call of a number without scene", [](CSceneControl& c) { c.CallScene(12); }},
      {"return with an empty stack", [](CSceneControl& c) { c.ReturnScene(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Creates the controller if none exists, so the reset below always deletes the previous
    // factory along with it.
    Control();  // takes the previous factory along when it goes
    control.reset();
    factory = new StandInFactory(nullptr, log);
    factory->scripts[0] = nullptr;
    StartAt(0);
    k.request(Control());
    // Ending up with no scene is not an exit: the answer stays 0, and only the old scene's
    // destructor appears.
    EXPECT_EQ(Control().OnFrame(nullptr), 0);
    EXPECT_TRUE(Control().IsEnd());
    EXPECT_EQ(Control().GetScene(), nullptr);
    EXPECT_THAT(log.Take(), ElementsAre("0:dtor"));
  }
}

TEST_F(SceneControlTest, JumpToMinusOneOnlyReleasesTheScene) {
  StartAt(0);
  Control().JumpScene(-1);
  Control().OnFrame(nullptr);
  EXPECT_TRUE(Control().IsEnd());
}

TEST_F(SceneControlTest, DestructorReleasesStackOldestFirstThenTheCurrentScene) {
  factory->scripts[1] = [](StandInScene& s, int frame) {
    // Both keep-calls happen in first frames, so the whole chain 1, 2, 3 is built within StartAt's
    // single turn.
    if (frame == 1) s.m_lpSceneControl->CallSceneKeep(2);
  };
  factory->scripts[2] = [](StandInScene& s, int frame) {
    if (frame == 1) s.m_lpSceneControl->CallSceneKeep(3);
  };
  StartAt(1);
  EXPECT_EQ(Control().GetSceneNo(), 3);
  EXPECT_EQ(Control().GetStackDepth(), 2u);
  control.reset();
  // The stacked callers go first, oldest first, and the running scene goes last.
  EXPECT_THAT(log.Take(), ElementsAre("1:dtor", "2:dtor", "3:dtor"));
}

TEST_F(SceneControlTest, MoveStepRunsOnlyTheSceneMoves) {
  factory->scripts[0] = [](StandInScene& s, int frame) {
    if (frame == 1) s.m_lpSceneControl->JumpScene(1);
  };
  Control().JumpScene(0);
  // OnMove carries out requests and runs set-up and moves but no draws; OnDraw then only draws.
  EXPECT_EQ(Control().OnMove(nullptr), 0);
  EXPECT_THAT(log.Take(), ElementsAre("0:init", "0:move", "0:dtor", "1:init", "1:move"));
  EXPECT_EQ(Control().OnDraw(nullptr), 0);
  EXPECT_THAT(log.Take(), ElementsAre("1:draw"));
}

TEST_F(SceneControlTest, ScenesThatChangeInEveryFirstFrameCannotHoldTheTurnForever) {
  factory->scripts[0] = [](StandInScene& s, int) { s.m_lpSceneControl->JumpScene(1); };
  factory->scripts[1] = [](StandInScene& s, int) { s.m_lpSceneControl->JumpScene(0); };
  Control().JumpScene(0);
  EXPECT_EQ(Control().OnFrame(nullptr), 0);
  // The turn ends with the last request still pending for the next one.
  EXPECT_NE(Control().GetCommand(), eSceneCmd_None);
  // Each round: the old scene goes, the new one is set up, draws and moves.
  EXPECT_EQ(log.Take().size(), 4u * CSceneControl::kMaxCommandsPerTurn - 1);
}

}  // namespace
