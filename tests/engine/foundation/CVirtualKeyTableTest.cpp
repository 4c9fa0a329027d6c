/*
 * Tests how CVirtualKeyTable maps numbered logical keys onto (device, code) pairs and answers
 * pressed and just-pressed queries after each Update. Keyboard and joystick devices are driven
 * through the platform testing hooks, while FakeKeys lets a test set a device's next state by hand
 * and count how often it is polled. The fixture resets the injected input before and after each
 * test and runs it in a temporary working directory.
 */
#include "engine/foundation/CDIKeyboard.h"
#include "engine/foundation/CJoyStick.h"
#include "engine/foundation/CVirtualKeyTable.h"
#include "platform/testing_input.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A key device whose next state the test sets by hand.
class FakeKeys : public CKeyInput {
 public:
  // Each poll counts itself, calls Flip, then copies the test's `next` array into Current(), so
  // the next Update sees exactly what the test set.
  int GetKeyState() override {
    ++polls;
    Flip();
    std::memcpy(Current(), next, sizeof(next));
    return 0;
  }
  BYTE next[kKeyCount] = {};
  int polls = 0;
};

class CVirtualKeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::ResetInput(); }
  void TearDown() override { testing_hooks::ResetInput(); }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
};

// Code 4 is the first button here, since codes 0 to 3 are the four directions;
// SetJoystickButton(pad, 0, ...) therefore presses logical key 0.
TEST_F(CVirtualKeyTableTest, KeyBoundToKeyboardAndJoystickButtonAnswersToEither) {
  int pad = testing_hooks::AttachJoystick(2, 4);
  CDIKeyboard kb;
  CJoyStick joy;
  joy.SetType(3);
  CVirtualKeyTable table;
  table.AddDevice(&kb);
  table.AddDevice(&joy);
  table.AddKey(0, &kb, DIK_ESCAPE);
  table.AddKey(0, &joy, 4);

  table.Update();
  EXPECT_FALSE(table.IsPressed(0));

  testing_hooks::InjectKey(DIK_ESCAPE, true);
  table.Update();
  EXPECT_TRUE(table.IsPressed(0));
  EXPECT_TRUE(table.IsJustPressed(0));
  testing_hooks::InjectKey(DIK_ESCAPE, false);
  table.Update();
  EXPECT_FALSE(table.IsPressed(0));

  testing_hooks::SetJoystickButton(pad, 0, true);
  table.Update();
  EXPECT_TRUE(table.IsPressed(0));
  EXPECT_TRUE(table.IsJustPressed(0));
  table.Update();
  EXPECT_TRUE(table.IsPressed(0));
  EXPECT_FALSE(table.IsJustPressed(0));
}

TEST_F(CVirtualKeyTableTest, JoystickDirectionsServeAsLogicalKeys) {
  int pad = testing_hooks::AttachJoystick(2, 2);
  CJoyStick joy;
  joy.SetType(0);
  CVirtualKeyTable table;
  table.AddDevice(&joy);
  for (int dir = 0; dir < 4; ++dir) table.AddKey(1 + dir, &joy, dir);
  table.Update();  // the first poll makes the implementation
  // Axis 0 at its minimum reads as left and axis 1 at its maximum reads as down; up and right stay
  // released.
  testing_hooks::SetJoystickAxis(pad, 0, -32768);
  testing_hooks::SetJoystickAxis(pad, 1, 32767);
  table.Update();
  EXPECT_FALSE(table.IsPressed(1));  // up
  EXPECT_TRUE(table.IsPressed(2));   // down
  EXPECT_TRUE(table.IsPressed(3));   // left
  EXPECT_FALSE(table.IsPressed(4));  // right
}

// Key 7 is held on device a from the first Update; b's code 20 going down on the second Update
// still makes key 7 just pressed. On the third nothing changes, so it is not. Each Update polls
// every device once, giving 3 polls each.
TEST_F(CVirtualKeyTableTest, JustPressedWhenAnyPairIsNewEvenIfAnotherWasHeld) {
  FakeKeys a, b;
  CVirtualKeyTable table;
  table.AddDevice(&a);
  table.AddDevice(&b);
  table.AddKey(7, &a, 10);
  table.AddKey(7, &b, 20);
  a.next[10] = 1;
  table.Update();
  EXPECT_TRUE(table.IsJustPressed(7));
  b.next[20] = 1;
  table.Update();
  EXPECT_TRUE(table.IsPressed(7));
  EXPECT_TRUE(table.IsJustPressed(7));
  table.Update();
  EXPECT_FALSE(table.IsJustPressed(7));
  EXPECT_EQ(a.polls, 3);
  EXPECT_EQ(b.polls, 3);
}

TEST_F(CVirtualKeyTableTest, DisableSilencesEveryKeyUntilTheNextUpdate) {
  FakeKeys a;
  CVirtualKeyTable table;
  table.AddDevice(&a);
  table.AddKey(3, &a, 5);
  a.next[5] = 1;
  table.Update();
  table.Disable();
  EXPECT_FALSE(table.IsPressed(3));
  EXPECT_FALSE(table.IsJustPressed(3));
  table.Update();
  EXPECT_TRUE(table.IsPressed(3));
}

// Every byte of the device is set to 1, so a key reads as pressed only if it has a pair that is
// kept and whose code lies inside the device.
TEST_F(CVirtualKeyTableTest, KeysWithoutPairsOrOutOfRangeAreNeverPressed) {
  FakeKeys a;
  CVirtualKeyTable table;
  table.AddDevice(&a);
  std::memset(a.next, 1, sizeof(a.next));
  table.AddKey(0, &a, 1);
  table.AddKey(88, &a, 1);      // refused
  table.AddKey(-1, &a, 1);      // refused
  table.AddKey(2, &a, 100000);  // a code the device does not have
  table.Update();
  EXPECT_TRUE(table.IsPressed(0));
  EXPECT_FALSE(table.IsPressed(1));
  EXPECT_FALSE(table.IsPressed(2));
  for (int vkey : {-1, 88, 1000}) {
    EXPECT_FALSE(table.IsPressed(vkey)) << vkey;
    EXPECT_FALSE(table.IsJustPressed(vkey)) << vkey;
  }
  table.ClearKeys();
  EXPECT_FALSE(table.IsPressed(0));
}

// Seventeen devices are added, but the seventeenth is dropped: only sixteen are polled. After
// ClearDevices, Update polls none, so devices[0] stays at one poll.
TEST_F(CVirtualKeyTableTest, AtMostSixteenDevicesAreKept) {
  FakeKeys devices[17];
  CVirtualKeyTable table;
  for (FakeKeys& d : devices) table.AddDevice(&d);
  EXPECT_EQ(table.GetDevice(15), &devices[15]);
  EXPECT_EQ(table.GetDevice(16), nullptr);
  EXPECT_EQ(table.GetDevice(-1), nullptr);
  table.Update();
  EXPECT_EQ(devices[15].polls, 1);
  EXPECT_EQ(devices[16].polls, 0);
  table.ClearDevices();
  table.Update();
  EXPECT_EQ(devices[0].polls, 1);
}

}  // namespace
