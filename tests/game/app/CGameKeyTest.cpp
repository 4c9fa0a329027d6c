/*
 * Drives CGameKey with injected keyboard and joystick input and checks which logical keys each
 * poll reports. A test changes the fake devices through testing_hooks and then calls Update before
 * asking, because IsPressed and IsJustPressed answer from the last poll rather than from the live
 * devices. PressedKeys walks every logical key, so a test can see that one binding presses exactly
 * one key and nothing else. Other tests check how playback and Disable hide or replace the polled
 * state, and which device numbers SetKeyMap accepts.
 */
#include "game/app/CGameKey.h"
#include "platform/dinput.h"
#include "platform/testing_input.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CGameKeyTest : public ::testing::Test {
 protected:
  // Input is reset before and after each test so that keys injected by one test are not still held
  // in the next.
  void SetUp() override { testing_hooks::ResetInput(); }
  void TearDown() override { testing_hooks::ResetInput(); }
  // The logical keys 0 to 87 that answer pressed now.
  static std::vector<int> PressedKeys(CGameKey& keys) {
    std::vector<int> out;
    // Keys are visited in ascending order, so a result such as {1, 4} comes out sorted whatever
    // order the keys went down in.
    for (int k = 0; k < CVirtualKeyTable::kKeyCount; ++k)
      if (keys.IsPressed(k)) out.push_back(k);
    return out;
  }
  TempDir dir;
  // Declared after dir, so dir is constructed first and its path is ready when cwd is built from
  // it.
  ScopedCwd cwd{dir.path()};
};

struct KeyboardCase {
  int dik;
  int key;  // the one logical key it presses
};

// Several codes share one logical key: up arrow and keypad 8 both give key 1, and Return, X and
// keypad Enter all give key 6.
const KeyboardCase kKeyboardCases[] = {
    {DIK_ESCAPE, 0},  {DIK_NUMPAD8, 1}, {DIK_UP, 1},     {DIK_NUMPAD2, 2},      {DIK_DOWN, 2},
    {DIK_NUMPAD4, 3}, {DIK_LEFT, 3},    {DIK_NUMPAD6, 4}, {DIK_RIGHT, 4},       {DIK_Z, 5},
    {DIK_RETURN, 6},  {DIK_X, 6},       {DIK_NUMPADENTER, 6}, {DIK_C, 7},       {DIK_V, 8},
    {DIK_SPACE, 8},   {DIK_F5, 9},      {DIK_F, 12},     {DIK_A, 13},           {DIK_S, 14},
    {DIK_D, 15},
};

TEST_F(CGameKeyTest, EveryKeyboardBindingPressesExactlyItsLogicalKey) {
  CGameKey keys(0, 0);
  // A first poll with nothing held, so every edge seen in the loop comes from the injected key
  // alone.
  keys.Update();
  ASSERT_TRUE(PressedKeys(keys).empty());
  for (const KeyboardCase& c : kKeyboardCases) {
    testing_hooks::InjectKey(c.dik, true);
    keys.Update();
    EXPECT_EQ(PressedKeys(keys), std::vector<int>{c.key}) << "DIK " << c.dik;
    // The key went down on this poll, so it also counts as newly pressed.
    EXPECT_TRUE(keys.IsJustPressed(c.key)) << "DIK " << c.dik;
    testing_hooks::InjectKey(c.dik, false);
    // Released and polled again so each case starts with nothing held.
    keys.Update();
    EXPECT_TRUE(PressedKeys(keys).empty()) << "DIK " << c.dik;
  }
  // Keys the map leaves out.
  for (int dik : {DIK_LCONTROL, DIK_RCONTROL, DIK_Q, DIK_F1}) {
    // These codes have no binding, so holding one and polling presses nothing.
    testing_hooks::InjectKey(dik, true);
    keys.Update();
    EXPECT_TRUE(PressedKeys(keys).empty()) << "DIK " << dik;
    // No poll after the release: the next round's Update sees this release together with the next
    // key.
    testing_hooks::InjectKey(dik, false);
  }
}

TEST_F(CGameKeyTest, TwoBindingsOfOneKeyHeldTogetherStillAnswerOnce) {
  CGameKey keys(0, 0);
  testing_hooks::InjectKey(DIK_UP, true);
  keys.Update();
  EXPECT_TRUE(keys.IsJustPressed(1));
  // A second binding of key 1 goes down while the first is still held.
  testing_hooks::InjectKey(DIK_NUMPAD8, true);
  keys.Update();
  EXPECT_EQ(PressedKeys(keys), std::vector<int>{1});
  // The keypad key is new, so the logical key counts as pressed anew.
  EXPECT_TRUE(keys.IsJustPressed(1));
  // Letting go of one binding while the other stays down keeps key 1 pressed, and because no
  // binding went down on this poll it is no longer new.
  testing_hooks::InjectKey(DIK_UP, false);
  keys.Update();
  EXPECT_TRUE(keys.IsPressed(1));
  EXPECT_FALSE(keys.IsJustPressed(1));
}

struct JoyCase {
  int button;  // 0-based button of the device
  int key;
};

TEST_F(CGameKeyTest, JoystickButtonsAndDirectionsPressTheirKeys) {
  const int pad = testing_hooks::AttachJoystick(2, 8);
  CGameKey keys(0, 0);
  keys.Update();
  // Device buttons 0 to 6 press keys 5 to 11 in order, so button n gives key n + 5.
  const JoyCase cases[] = {{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}, {6, 11}};
  for (const JoyCase& c : cases) {
    testing_hooks::SetJoystickButton(pad, c.button, true);
    keys.Update();
    EXPECT_EQ(PressedKeys(keys), std::vector<int>{c.key}) << "button " << c.button + 1;
    testing_hooks::SetJoystickButton(pad, c.button, false);
    // Released and polled so the next button is the only one down.
    keys.Update();
  }
  // Button 8 is inside the eight buttons but bound to nothing.
  testing_hooks::SetJoystickButton(pad, 7, true);
  keys.Update();
  EXPECT_TRUE(PressedKeys(keys).empty());
  testing_hooks::SetJoystickButton(pad, 7, false);

  // Axis 0 at its maximum and axis 1 at its minimum read as right (key 4) and up (key 1) at the
  // same time.
  testing_hooks::SetJoystickAxis(pad, 0, 32767);
  testing_hooks::SetJoystickAxis(pad, 1, -32768);
  keys.Update();
  EXPECT_EQ(PressedKeys(keys), (std::vector<int>{1, 4}));  // up and right
}

TEST_F(CGameKeyTest, ASecondPlayerReadsOnlyTheJoystick) {
  const int pad = testing_hooks::AttachJoystick(2, 8);
  // With 1 as its first argument the object takes device 0 from the joystick and has no device 1,
  // so the keyboard input below goes unread.
  CGameKey keys(1, 0);
  EXPECT_EQ(keys.GetDevice(0), keys.GetJoyStick());
  EXPECT_EQ(keys.GetDevice(1), nullptr);
  // Escape and Z are both bound for the keyboard, yet neither is reported.
  testing_hooks::InjectKey(DIK_ESCAPE, true);
  testing_hooks::InjectKey(DIK_Z, true);
  keys.Update();
  EXPECT_TRUE(PressedKeys(keys).empty());
  testing_hooks::SetJoystickButton(pad, 0, true);
  keys.Update();
  EXPECT_EQ(PressedKeys(keys), std::vector<int>{5});
}

TEST_F(CGameKeyTest, SetKeyMapAddsPairsForTheTwoDevicesOnly) {
  CGameKey keys(0, 0);
  // Only device 0 is accepted, returning 0; for devices 2, -1 and 7 the results are the device
  // number minus one and no pair is added, so W stays unbound.
  EXPECT_EQ(keys.SetKeyMap(20, 0, DIK_Q), 0);
  EXPECT_EQ(keys.SetKeyMap(20, 2, DIK_W), 1);
  EXPECT_EQ(keys.SetKeyMap(20, -1, DIK_W), -2);
  EXPECT_EQ(keys.SetKeyMap(20, 7, DIK_W), 6);
  testing_hooks::InjectKey(DIK_W, true);
  keys.Update();
  EXPECT_FALSE(keys.IsPressed(20));
  testing_hooks::InjectKey(DIK_Q, true);
  keys.Update();
  EXPECT_TRUE(keys.IsPressed(20));
}

TEST_F(CGameKeyTest, DisableHidesAHeldKeyUntilTheNextPollThenItIsHeldNotNew) {
  CGameKey keys(0, 0);
  testing_hooks::InjectKey(DIK_RETURN, true);
  keys.Update();  // the previous scene's frame: the key went down
  ASSERT_TRUE(keys.IsJustPressed(6));
  keys.Disable();  // the new scene's set-up
  // Disable hides the held key at once, from the edge query, the level query and the live edge
  // query alike.
  EXPECT_FALSE(keys.IsJustPressed(6));
  EXPECT_FALSE(keys.IsPressed(6));
  EXPECT_FALSE(keys.IsJustPressedLive(6));
  // The next poll finds the key still down, so it reads as pressed but not new.
  keys.Update();
  EXPECT_TRUE(keys.IsPressed(6));
  EXPECT_FALSE(keys.IsJustPressed(6));
}

TEST_F(CGameKeyTest, PlaybackAnswersFromStoredBytesAndLiveQueriesFromTheDevices) {
  CGameKey keys(0, 0);
  testing_hooks::InjectKey(DIK_Z, true);
  keys.Update();
  // With playback on, IsPressed and IsJustPressed read the stored bytes, which hold nothing yet,
  // while IsJustPressedLive still answers from the last poll, where Z went down.
  keys.SetReplay(true);
  EXPECT_FALSE(keys.IsPressed(5));
  EXPECT_FALSE(keys.IsJustPressed(5));
  EXPECT_TRUE(keys.IsJustPressedLive(5));
  // A stored byte set for key 6 counts as both pressed and new.
  keys.SetReplayKey(6, true);
  EXPECT_TRUE(keys.IsPressed(6));
  EXPECT_TRUE(keys.IsJustPressed(6));
  // Only keys 0 to 15 are stored; anything else is simply not pressed.
  keys.SetReplayKey(16, true);
  keys.SetReplayKey(-1, true);
  // Neither rejected write shows, and 87, a key that live polling can report, also reads false
  // here.
  for (int k : {-1, 16, 87, 88, 100000}) {
    EXPECT_FALSE(keys.IsPressed(k)) << k;
    EXPECT_FALSE(keys.IsJustPressed(k)) << k;
  }
  // ClearReplay drops the stored byte for key 6.
  keys.ClearReplay();
  EXPECT_FALSE(keys.IsPressed(6));
  // Back to live answers: Z is still held from the poll before playback, so key 5 reads as pressed
  // again.
  keys.SetReplay(false);
  EXPECT_TRUE(keys.IsPressed(5));
}

}  // namespace
