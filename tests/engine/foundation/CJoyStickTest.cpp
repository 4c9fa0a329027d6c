/*
 * Tests joystick input through CJoyStick, whose type picks the multimedia implementation (types 0
 * and 1) or the DirectInput one (3 and up). Test hooks attach joysticks and set their axes,
 * buttons and input focus. Axes become keys 0 to 3 (up, down, left, right) by thirds of their
 * range, and buttons become keys from 4. As these tests show, GetKeyState returns 0 on a good
 * read, -1 when a device fails to open and 1 on later failed reads. The tests also cover
 * button-count clamping, which attached device each type opens, logging a failure once, and
 * keyboard handling and focus loss in the DirectInput version.
 */
#include "engine/foundation/CDIJoyStick.h"
#include "engine/foundation/CJoyStick.h"
#include "engine/foundation/CWinMMJoyStick.h"
#include "platform/joystick.h"
#include "platform/sjis.h"
#include "platform/testing_input.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/InputDeviceTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// InputDeviceTest supplies dir and LogLines, which the tests below use.
class CJoyStickTest : public InputDeviceTest {};

// Raw axis values in -32768..32767, and the direction keys expected for them.
struct AxisCase {
  const char* name;
  int x, y;
  bool up, down, left, right;
};

// Trace: -10924 (21844 - 32768) becomes 21844 in the layer, below 21845, so it is left; 43690 is
// on the high threshold and is not right, while 43691 is right.
const AxisCase kAxisCases[] = {
    {"centre", 0, 0, false, false, false, false},
    {"full left", -32768, 0, false, false, true, false},
    {"full right", 32767, 0, false, false, false, true},
    {"full up", 0, -32768, true, false, false, false},
    {"full down", 0, 32767, false, true, false, false},
    {"up left corner", -32768, -32768, true, false, true, false},
    {"down right corner", 32767, 32767, false, true, false, true},
    // Thirds of 0..65535: low 21845, high 43690; layer value = axis + 32768.
    {"just inside the left third", 21844 - 32768, 0, false, false, true, false},
    {"on the low threshold", 21845 - 32768, 0, false, false, false, false},
    {"on the high threshold", 43690 - 32768, 0, false, false, false, false},
    {"just past the high threshold", 43691 - 32768, 0, false, false, false, true},
};

// Both implementations cut the axes into thirds the same way.
TEST_F(CJoyStickTest, AxisThirdsBecomeDirectionKeysThroughBothImplementations) {
  // The first attached joystick gets index 0.
  int pad = testing_hooks::AttachJoystick(2, 4);
  ASSERT_EQ(pad, 0);
  // A fresh CJoyStick for each type, both reading the same attached pad.
  for (int type : {0, 3}) {
    CJoyStick joy;
    joy.SetType(type);
    for (const AxisCase& c : kAxisCases) {
      testing_hooks::SetJoystickAxis(pad, 0, c.x);
      testing_hooks::SetJoystickAxis(pad, 1, c.y);
      // Each case needs its own read, because the keys reflect the last GetKeyState.
      ASSERT_EQ(joy.GetKeyState(), 0) << "type " << type << " " << c.name;
      EXPECT_EQ(joy.IsPressed(0), c.up) << "type " << type << " " << c.name;
      EXPECT_EQ(joy.IsPressed(1), c.down) << "type " << type << " " << c.name;
      EXPECT_EQ(joy.IsPressed(2), c.left) << "type " << type << " " << c.name;
      EXPECT_EQ(joy.IsPressed(3), c.right) << "type " << type << " " << c.name;
    }
  }
}

TEST_F(CJoyStickTest, TwoButtonsAreKeysFourAndFiveAndTheThirdIsIgnored) {
  int pad = testing_hooks::AttachJoystick(2, 4);
  for (int type : {0, 3}) {
    CJoyStick joy;
    joy.SetType(type);
    testing_hooks::SetJoystickButton(pad, 0, true);
    testing_hooks::SetJoystickButton(pad, 1, true);
    testing_hooks::SetJoystickButton(pad, 2, true);
    ASSERT_EQ(joy.GetKeyState(), 0) << type;
    EXPECT_TRUE(joy.IsPressed(4)) << type;
    // On the first read both held buttons are just pressed; on the second read they are still
    // pressed but no longer just pressed.
    EXPECT_TRUE(joy.IsJustPressed(5)) << type;
    EXPECT_FALSE(joy.IsPressed(6)) << type;
    ASSERT_EQ(joy.GetKeyState(), 0) << type;
    EXPECT_TRUE(joy.IsPressed(4)) << type;
    EXPECT_FALSE(joy.IsJustPressed(5)) << type;
    // Releasing button 0 clears key 4, and key 5 stays.
    testing_hooks::SetJoystickButton(pad, 0, false);
    ASSERT_EQ(joy.GetKeyState(), 0) << type;
    EXPECT_FALSE(joy.IsPressed(4)) << type;
    EXPECT_TRUE(joy.IsPressed(5)) << type;
    // The pad is shared by both types, so every button is released before the next loop.
    testing_hooks::SetJoystickButton(pad, 1, false);
    testing_hooks::SetJoystickButton(pad, 2, false);
  }
}

// A device with more buttons than the data can hold: the count is held at 32, so neither
// the 32-bit mask nor the 32-entry DirectInput state is read past its end.
TEST_F(CJoyStickTest, ButtonCountBeyondThirtyTwoIsClamped) {
  int pad = testing_hooks::AttachJoystick(2, 40);
  for (int type : {0, 3}) {
    CJoyStick joy;
    joy.SetType(type);
    joy.SetButtonCount(40);
    EXPECT_EQ(joy.GetButtonCount(), 32) << type;
    testing_hooks::SetJoystickButton(pad, 31, true);
    testing_hooks::SetJoystickButton(pad, 35, true);
    ASSERT_EQ(joy.GetKeyState(), 0) << type;
    // Button 31 is the last kept, giving key 35; buttons 32 and 35 would be keys 36 and 39 and are
    // not reported.
    EXPECT_TRUE(joy.IsPressed(4 + 31)) << type;
    EXPECT_FALSE(joy.IsPressed(4 + 32)) << type;
    EXPECT_FALSE(joy.IsPressed(4 + 35)) << type;
    joy.SetButtonCount(1000);
    EXPECT_EQ(joy.GetButtonCount(), 32) << type;
    // A negative count is held at 0, so no button key is reported even with a button held.
    joy.SetButtonCount(-5);
    EXPECT_EQ(joy.GetButtonCount(), 0) << type;
    EXPECT_EQ(joy.GetKeyState(), 0) << type;
    EXPECT_FALSE(joy.IsPressed(4)) << type;
    testing_hooks::SetJoystickButton(pad, 31, false);
    testing_hooks::SetJoystickButton(pad, 35, false);
  }
}

// Without a joystick, the first read fails to open the device (-1) and later reads return 1;
// ErrorLog.txt stays empty.
TEST_F(CJoyStickTest, NoJoystickWithTheDefaultTypeIsQuietAndReportsNothing) {
  CJoyStick joy;
  EXPECT_EQ(joy.GetKeyState(), -1);
  EXPECT_EQ(joy.GetKeyState(), 1);
  EXPECT_EQ(joy.GetKeyState(), 1);
  for (int key = 0; key < 8; ++key) EXPECT_FALSE(joy.IsPressed(key)) << key;
  EXPECT_EQ(dir.read("ErrorLog.txt"), "");
}

TEST_F(CJoyStickTest, SecondMultimediaJoystickIsTheSecondDevice) {
  // Id 1 (JOYSTICKID2) is the second attached device; with only one attached, type 1 fails.
  CJoyStick second;
  second.SetType(1);
  int first = testing_hooks::AttachJoystick(2, 2);
  // Opening fails while only one device is attached, but the type is kept.
  EXPECT_EQ(second.GetKeyState(), -1);
  EXPECT_EQ(second.GetType(), 1);
  int other = testing_hooks::AttachJoystick(2, 2);
  ASSERT_EQ(other, 1);
  // Setting the type again lets the next read open the device that is now attached.
  second.SetType(1);
  testing_hooks::SetJoystickButton(first, 0, true);
  ASSERT_EQ(second.GetKeyState(), 0);
  // A button on the first device is not seen through type 1.
  EXPECT_FALSE(second.IsPressed(4));
  testing_hooks::SetJoystickButton(other, 0, true);
  ASSERT_EQ(second.GetKeyState(), 0);
  EXPECT_TRUE(second.IsPressed(4));
}

// Type 4 takes the second device found: a's button is ignored, and b's button 1 shows as key 5.
TEST_F(CJoyStickTest, DirectInputTypeFourOpensTheSecondJoystickFound) {
  int a = testing_hooks::AttachJoystick(2, 4);
  int b = testing_hooks::AttachJoystick(2, 4);
  CJoyStick joy;
  joy.SetType(4);
  testing_hooks::SetJoystickButton(a, 0, true);
  ASSERT_EQ(joy.GetKeyState(), 0);
  EXPECT_FALSE(joy.IsPressed(4));
  testing_hooks::SetJoystickButton(b, 1, true);
  ASSERT_EQ(joy.GetKeyState(), 0);
  EXPECT_FALSE(joy.IsPressed(4));
  EXPECT_TRUE(joy.IsPressed(5));
}

TEST_F(CJoyStickTest, UnknownTypeIsLoggedOnceNotEveryFrame) {
  CJoyStick joy;
  joy.SetType(20);
  // Five failing reads write one log line; setting another type allows one more.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(joy.GetKeyState(), -1);
  EXPECT_EQ(LogLines("CJoyStick::GetKeyState IJoyStickの生成に失敗"), 1);
  joy.SetType(21);
  EXPECT_EQ(joy.GetKeyState(), -1);
  EXPECT_EQ(LogLines("CJoyStick::GetKeyState IJoyStickの生成に失敗"), 2);
}

TEST_F(CJoyStickTest, MissingDirectInputJoystickIsLoggedOnceNotEveryFrame) {
  CJoyStick joy;
  joy.SetType(3);
  EXPECT_EQ(joy.GetKeyState(), -1);
  // After the first -1, later reads return 1 and log nothing.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(joy.GetKeyState(), 1);
  EXPECT_EQ(LogLines("CDIJoyStick::Init ジョイスティックがない？"), 1);
}

TEST_F(CJoyStickTest, AbsentDirectInputEntryIsLoggedWithItsNumberAndNotSearchedAgain) {
  testing_hooks::AttachJoystick(2, 2);
  CJoyStick joy;
  joy.SetType(5);  // the third joystick; only one is attached
  EXPECT_EQ(joy.GetKeyState(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(joy.GetKeyState(), 1);
  // Type 5 asks for the third joystick, so the log names number 3.
  EXPECT_EQ(LogLines("CDIJoyStick::InitDI JoyStickNumber 3 は存在しません"), 1);
}

TEST_F(CJoyStickTest, DirectInputJoystickSwallowsKeyboardMessagesOnly) {
  testing_hooks::AttachJoystick(2, 2);
  CDIJoyStick joy(3, 2);
  ASSERT_TRUE(joy.IsReady());
  // Every message from WM_KEYFIRST to WM_KEYLAST returns 1.
  for (UINT msg = WM_KEYFIRST; msg <= WM_KEYLAST; ++msg) EXPECT_EQ(joy.HookProc(nullptr, msg, 0, 0), 1) << msg;
  // Activation, mouse, close and the first number past the keyboard range all return 0.
  for (UINT msg : {(UINT)WM_ACTIVATEAPP, (UINT)WM_MOUSEMOVE, (UINT)WM_CLOSE, (UINT)(WM_KEYLAST + 1)})
    EXPECT_EQ(joy.HookProc(nullptr, msg, 0, 0), 0) << msg;
}

TEST_F(CJoyStickTest, DirectInputJoystickAfterFocusLossWaitsForActivation) {
  int pad = testing_hooks::AttachJoystick(2, 2);
  CDIJoyStick joy(3, 2);
  testing_hooks::SetJoystickButton(pad, 0, true);
  ASSERT_EQ(joy.GetKeyState(), 0);
  EXPECT_TRUE(joy.IsPressed(4));
  // On focus loss the read returns 1 and the keys are cleared.
  testing_hooks::SetInputFocus(false);
  EXPECT_EQ(joy.GetKeyState(), 1);
  EXPECT_FALSE(joy.IsPressed(4));
  testing_hooks::SetInputFocus(true);
  // Focus alone is not enough; WM_ACTIVATEAPP with wParam 1 acquires the device again, and the
  // still-held button then reads as just pressed.
  EXPECT_EQ(joy.GetKeyState(), 1);  // only the activation message acquires again
  EXPECT_EQ(joy.HookProc(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
  EXPECT_EQ(joy.GetKeyState(), 0);
  EXPECT_TRUE(joy.IsJustPressed(4));
}

TEST_F(CJoyStickTest, UnpluggedJoystickReportsNoKeys) {
  int pad = testing_hooks::AttachJoystick(2, 2);
  for (int type : {0, 3}) {
    CJoyStick joy;
    joy.SetType(type);
    testing_hooks::SetJoystickButton(pad, 0, true);
    ASSERT_EQ(joy.GetKeyState(), 0) << type;
    // After unplugging, the read is nonzero; the DirectInput type also clears its keys.
    testing_hooks::DetachJoysticks();
    EXPECT_NE(joy.GetKeyState(), 0) << type;
    if (type == 3) EXPECT_FALSE(joy.IsPressed(4));
    // Attaches the pad again for the next type.
    pad = testing_hooks::AttachJoystick(2, 2);
  }
}

// The multimedia layer reports an X range of 0 to 65535, which is where the thirds come from; the
// second id reports unplugged.
TEST_F(CJoyStickTest, MultimediaJoystickThresholdsComeFromTheCaps) {
  testing_hooks::AttachJoystick(2, 2);
  JOYCAPSA caps;
  ASSERT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
  EXPECT_EQ(caps.wXmin, 0u);
  EXPECT_EQ(caps.wXmax, 65535u);
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID2, &caps, sizeof(caps)), JOYERR_UNPLUGGED);
  JOYINFOEX ex = {};
  // Forty bytes does not match the structure's size, so the call returns JOYERR_PARMS.
  ex.dwSize = 40;  // a wrong size is refused, not written past
  EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &ex), JOYERR_PARMS);
}

}  // namespace
