/*
 * Tests the DirectInput keyboard wrapper against hooks that inject key states, switch input focus,
 * force lost reads and make the library load or COM start fail. Each test builds a keyboard,
 * drives the hooks, then calls GetKeyState once per simulated frame. IsPressed and IsJustPressed
 * then answer from that poll and the one before it. GetKeyState gives 0 when keys were read and 1
 * when none could be, and a failed poll leaves every key released. The last tests check that the
 * shared DirectInput object lives exactly as long as some device holds it, and which failures
 * reach the error log.
 */
#include "engine/foundation/CDIKeyboard.h"
#include "engine/foundation/CDIJoyStickEnum.h"
#include "engine/foundation/CDirectInput.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/InputDeviceTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class CDIKeyboardTest : public InputDeviceTest {};

TEST_F(CDIKeyboardTest, HeldKeyIsPressedAtBothPollsAndJustPressedOnlyAtTheFirst) {
  CDIKeyboard kb;
  ASSERT_EQ(kb.GetKeyState(), 0);
  EXPECT_FALSE(kb.IsPressed(DIK_Z));

  // An injected key shows up only at the next GetKeyState, not at the moment it is injected.
  testing_hooks::InjectKey(DIK_Z, true);
  ASSERT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_Z));
  EXPECT_TRUE(kb.IsJustPressed(DIK_Z));
  // The raw buffer holds 0x80 for a held key, the high bit that DirectInput keyboard state uses.
  EXPECT_EQ(kb.GetKeyBuffer()[DIK_Z], 0x80);
  EXPECT_FALSE(kb.IsPressed(DIK_X));

  // No change since the last poll: the key stays pressed but is no longer just pressed, because
  // that compares with the previous poll.
  ASSERT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_Z));
  EXPECT_FALSE(kb.IsJustPressed(DIK_Z));

  testing_hooks::InjectKey(DIK_Z, false);
  ASSERT_EQ(kb.GetKeyState(), 0);
  EXPECT_FALSE(kb.IsPressed(DIK_Z));
  EXPECT_FALSE(kb.IsJustPressed(DIK_Z));
}

// A tap shorter than a frame (or made during a slow one) is one press: just pressed at the
// next poll, released at the one after.
TEST_F(CDIKeyboardTest, KeyTappedBetweenTwoPollsIsJustPressedOnceThenReleased) {
  CDIKeyboard kb;
  ASSERT_EQ(kb.GetKeyState(), 0);
  // Press and release both happen before the poll, yet the poll still reports the press. Presses
  // seen between polls must therefore be kept, not just sampled at poll time.
  testing_hooks::InjectKey(DIK_ESCAPE, true);
  testing_hooks::InjectKey(DIK_ESCAPE, false);
  ASSERT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_ESCAPE));
  EXPECT_TRUE(kb.IsJustPressed(DIK_ESCAPE));
  // Two more polls show the kept tap lasts exactly one poll and does not come back.
  for (int poll = 0; poll < 2; ++poll) {
    ASSERT_EQ(kb.GetKeyState(), 0);
    EXPECT_FALSE(kb.IsPressed(DIK_ESCAPE)) << "poll " << poll;
    EXPECT_FALSE(kb.IsJustPressed(DIK_ESCAPE)) << "poll " << poll;
  }
}

TEST_F(CDIKeyboardTest, KeyHeldAcrossFocusLossIsReleasedThenJustPressedAgain) {
  CDIKeyboard kb;
  testing_hooks::InjectKey(DIK_RETURN, true);
  ASSERT_EQ(kb.GetKeyState(), 0);
  ASSERT_TRUE(kb.IsPressed(DIK_RETURN));

  testing_hooks::SetInputFocus(false);
  for (int i = 0; i < 2; ++i) {
    // Without focus each poll fails with 1 and reports the held key as up.
    EXPECT_EQ(kb.GetKeyState(), 1) << "poll " << i;
    EXPECT_FALSE(kb.IsPressed(DIK_RETURN)) << "poll " << i;
  }

  testing_hooks::SetInputFocus(true);
  // The first poll after focus returns reacquires the device. Since the last poll saw the key up,
  // the key is just pressed again.
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_RETURN));
  EXPECT_TRUE(kb.IsJustPressed(DIK_RETURN));
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_FALSE(kb.IsJustPressed(DIK_RETURN));
}

TEST_F(CDIKeyboardTest, FocusLostAndBackBetweenPollsReacquiresWithinThePoll) {
  CDIKeyboard kb;
  testing_hooks::InjectKey(DIK_SPACE, true);
  ASSERT_EQ(kb.GetKeyState(), 0);
  testing_hooks::SetInputFocus(false);
  // No poll happens while focus is away, so the next GetKeyState must reacquire inside that same
  // call and still return 0.
  testing_hooks::SetInputFocus(true);
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_SPACE));
}

TEST_F(CDIKeyboardTest, ActivationMessageReacquiresAndPassesTheMessageOn) {
  CDIKeyboard kb;
  testing_hooks::SetInputFocus(false);
  EXPECT_EQ(kb.GetKeyState(), 1);
  testing_hooks::SetInputFocus(true);
  // The activation message, with wParam 1, is handled and answered with 0. The next poll then sees
  // a new key as just pressed.
  EXPECT_EQ(kb.HookProc(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
  testing_hooks::InjectKey(DIK_UP, true);
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsJustPressed(DIK_UP));
}

TEST_F(CDIKeyboardTest, DeviceThatKeepsLosingInputEndsThePollWithNoKeys) {
  CDIKeyboard kb;
  testing_hooks::InjectKey(DIK_ESCAPE, true);
  ASSERT_EQ(kb.GetKeyState(), 0);
  // Every read in the poll reports lost input: the poll gives up with 1 and clears the keys rather
  // than retrying without end.
  testing_hooks::ForceInputLost(1000000);
  EXPECT_EQ(kb.GetKeyState(), 1);
  EXPECT_FALSE(kb.IsPressed(DIK_ESCAPE));
  testing_hooks::ForceInputLost(0);
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsJustPressed(DIK_ESCAPE));
}

TEST_F(CDIKeyboardTest, OneLostReadIsRecoveredInTheSamePoll) {
  CDIKeyboard kb;
  testing_hooks::InjectKey(DIK_X, true);
  // A single lost read is retried within the same GetKeyState call, which still returns 0.
  testing_hooks::ForceInputLost(1);
  EXPECT_EQ(kb.GetKeyState(), 0);
  EXPECT_TRUE(kb.IsPressed(DIK_X));
}

TEST_F(CDIKeyboardTest, KeyCodesOutsideTheArrayAreNeverPressed) {
  CDIKeyboard kb;
  testing_hooks::InjectKey(DIK_A, true);
  ASSERT_EQ(kb.GetKeyState(), 0);
  // Codes below 0 or at 256 and beyond fall outside the key array, and both queries answer false
  // for them.
  for (int key : {-1, 256, 100000, -100000}) {
    EXPECT_FALSE(kb.IsPressed(key)) << key;
    EXPECT_FALSE(kb.IsJustPressed(key)) << key;
  }
}

TEST_F(CDIKeyboardTest, KeyboardAndJoystickEnumeratorShareOneDirectInput) {
  EXPECT_EQ(CDirectInput::GetShared(), nullptr);
  {
    CDIKeyboard kb;
    CDirectInput* shared = CDirectInput::GetShared();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->GetDirectInput(), nullptr);
    EXPECT_NE(shared->GetDirectInput5(), nullptr);
    {
      CDIJoyStickEnum joyEnum;
      EXPECT_EQ(CDirectInput::GetShared(), shared);
      // Keyboard and enumerator count as two devices on one shared object. Destroying the
      // enumerator leaves that object alive while the keyboard still holds it.
      EXPECT_EQ(CDirectInput::GetDeviceCount(), 2);
    }
    EXPECT_EQ(CDirectInput::GetShared(), shared);
  }
  // Once the last device is gone, the shared object is destroyed along with every DirectInput
  // object and device it made.
  EXPECT_EQ(CDirectInput::GetShared(), nullptr);
  EXPECT_EQ(testing_hooks::DirectInputObjectsAlive(), 0);
  EXPECT_EQ(testing_hooks::DirectInputDevicesAlive(), 0);
}

TEST_F(CDIKeyboardTest, WithoutComTheLibraryIsLoadedAndFreedWithTheSharedObject) {
  // Without COM the interface comes from loading the library. The library is held once while the
  // keyboard lives, is freed after it, and nothing is logged.
  testing_hooks::SetDirectInputCom(false);
  {
    CDIKeyboard kb;
    EXPECT_EQ(testing_hooks::DirectInputLibraryRefs(), 1);
    testing_hooks::InjectKey(DIK_LEFT, true);
    EXPECT_EQ(kb.GetKeyState(), 0);
    EXPECT_TRUE(kb.IsPressed(DIK_LEFT));
  }
  EXPECT_EQ(testing_hooks::DirectInputLibraryRefs(), 0);
  EXPECT_EQ(LogLines("DirectInput"), 0);
}

TEST_F(CDIKeyboardTest, WithoutDirectInputTheFailureIsLoggedAndNoKeyIsRead) {
  testing_hooks::SetDirectInputCom(false);
  testing_hooks::SetDirectInputLibrary(false);
  CDIKeyboard kb;
  EXPECT_EQ(LogLines("DirectInputのLoadLibraryに失敗"), 2);  // versions 0x0300 and 0x0500
  EXPECT_EQ(LogLines("CDirectInput ICDirectInput initialize error?"), 1);
  // Because creation already failed, no device creation is attempted or logged.
  EXPECT_EQ(LogLines("CreateDevice"), 0);
  testing_hooks::InjectKey(DIK_A, true);
  EXPECT_EQ(kb.GetKeyState(), 1);
  EXPECT_FALSE(kb.IsPressed(DIK_A));
  EXPECT_EQ(kb.InitDevice(), 7);
}

TEST_F(CDIKeyboardTest, WithoutComStartUpNoInterfaceIsMadeAndTheStartIsBalanced) {
  testing_hooks::SetCoInitializeResult(E_FAIL);
  {
    CDIKeyboard kb;
    EXPECT_EQ(LogLines("DirectInput::CoInitializeに失敗。OLE動作不良？"), 2);
    EXPECT_EQ(LogLines("CDirectInput ICDirectInput initialize error?"), 1);
    // The shared object is still made, but it holds no interface.
    EXPECT_EQ(CDirectInput::GetShared()->GetDirectInput(), nullptr);
    testing_hooks::InjectKey(DIK_A, true);
    EXPECT_EQ(kb.GetKeyState(), 1);
    EXPECT_FALSE(kb.IsPressed(DIK_A));
  }
  testing_hooks::SetCoInitializeResult(S_OK);
  // This drains the counts left by the first keyboard, so the check below sees only the new one.
  testing_hooks::TakeComCalls();
  // The failed start was still counted and released: the next object starts COM afresh.
  CDIKeyboard kb;
  EXPECT_EQ(testing_hooks::TakeComCalls().initialize, 1);
  EXPECT_EQ(kb.GetKeyState(), 0);
}

}  // namespace
