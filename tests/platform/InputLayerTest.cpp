#include "platform/dinput.h"
#include "platform/input_sdl.h"
#include "platform/joystick.h"
#include "platform/testing_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// SDL scan codes are the USB keyboard usage numbers.
TEST(InputLayer, ScanCodesMapToDirectInputKeyCodes) {
  struct Case {
    int usage;
    int dik;
  } cases[] = {
      {4, DIK_A},          {29, DIK_Z},          {27, DIK_X},         {30, DIK_1},
      {39, DIK_0},         {40, DIK_RETURN},     {41, DIK_ESCAPE},    {44, DIK_SPACE},
      {58, DIK_F1},        {69, DIK_F12},        {79, DIK_RIGHT},     {80, DIK_LEFT},
      {81, DIK_DOWN},      {82, DIK_UP},         {88, DIK_NUMPADENTER}, {224, DIK_LCONTROL},
      {225, DIK_LSHIFT},   {226, DIK_LMENU},     {228, DIK_RCONTROL}, {230, DIK_RMENU},
      {137, DIK_YEN},      {135, DIK_ABNT_C1},   {0, 0},              {-1, 0},
      {100000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(input_sdl::DikFromScancode(c.usage), c.dik) << c.usage;
}

TEST(InputLayer, KeyboardStateMarksPressedKeysWithTheHighBit) {
  testing_hooks::ResetInput();
  testing_hooks::InjectScancode(41, true);  // Escape
  testing_hooks::InjectKey(DIK_UP, true);
  BYTE keys[256];
  input_sdl::ReadKeyboard(keys);
  for (int k = 0; k < 256; ++k) {
    BYTE want = (k == DIK_ESCAPE || k == DIK_UP) ? 0x80 : 0;
    EXPECT_EQ(keys[k], want) << k;
  }
  testing_hooks::ResetInput();
}

struct MapCase {
  int winW, winH, logW, logH;
  int x, y;      // window pixels
  int lx, ly;    // logical pixels
};

TEST(InputLayer, WindowPixelsMapToTheScaledCentredPicture) {
  const MapCase cases[] = {
      {640, 480, 640, 480, 123, 456, 123, 456},     // same size
      {1280, 960, 640, 480, 1279, 959, 639, 479},   // twice
      {1920, 1080, 640, 480, 240, 0, 0, 0},         // 2.25 with side bars of 240
      {1920, 1080, 640, 480, 1679, 1079, 639, 479},
      {1920, 1080, 640, 480, 239, 540, -1, 240},    // on the left bar
      {1920, 1080, 640, 480, 1680, 540, 640, 240},  // on the right bar
      {640, 1000, 640, 480, 0, 259, 0, -1},         // bars above and below
  };
  for (const MapCase& c : cases) {
    int x = c.x, y = c.y;
    input_sdl::WindowToLogical(c.winW, c.winH, c.logW, c.logH, &x, &y);
    EXPECT_EQ(x, c.lx) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.ly) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
  }
  // Sizes of 0 leave the point alone rather than divide by zero.
  int x = 5, y = 6;
  input_sdl::WindowToLogical(0, 0, 640, 480, &x, &y);
  input_sdl::WindowToLogical(640, 480, 0, 0, &x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

TEST(InputLayer, LogicalPixelsMapBackToTheSamePixel) {
  const int wins[][2] = {{1920, 1080}, {1366, 768}, {640, 480}, {800, 600}};
  for (const auto& win : wins) {
    for (int lx : {0, 1, 319, 638, 639}) {
      for (int ly : {0, 240, 479}) {
        int x = lx, y = ly;
        input_sdl::LogicalToWindow(win[0], win[1], 640, 480, &x, &y);
        input_sdl::WindowToLogical(win[0], win[1], 640, 480, &x, &y);
        EXPECT_EQ(x, lx) << win[0] << "x" << win[1];
        EXPECT_EQ(y, ly) << win[0] << "x" << win[1];
      }
    }
  }
}

TEST(InputLayer, MultimediaJoystickReadsAxesAndButtonMask) {
  testing_hooks::ResetInput();
  EXPECT_EQ(joyGetNumDevs(), 16u);
  JOYINFO info;
  EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
  int pad = testing_hooks::AttachJoystick(2, 40);
  ASSERT_EQ(pad, 0);
  testing_hooks::SetJoystickAxis(pad, 0, -32768);
  testing_hooks::SetJoystickAxis(pad, 1, 32767);
  testing_hooks::SetJoystickButton(pad, 0, true);
  testing_hooks::SetJoystickButton(pad, 4, true);
  testing_hooks::SetJoystickButton(pad, 31, true);
  testing_hooks::SetJoystickButton(pad, 39, true);
  ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
  EXPECT_EQ(info.wXpos, 0u);
  EXPECT_EQ(info.wYpos, 65535u);
  EXPECT_EQ(info.wButtons, JOY_BUTTON1);  // four buttons at most
  JOYINFOEX ex;
  std::memset(&ex, 0, sizeof(ex));
  ex.dwSize = sizeof(ex);
  ex.dwFlags = JOY_RETURNALL;
  ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &ex), JOYERR_NOERROR);
  EXPECT_EQ(ex.dwButtons, 0x80000011u);  // buttons past 32 do not fit the mask
  EXPECT_EQ(ex.dwButtonNumber, 3u);
  JOYCAPSA caps;
  ASSERT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
  EXPECT_EQ(caps.wNumButtons, 32u);
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, 10), JOYERR_PARMS);
  EXPECT_EQ(joyGetPos(99, &info), JOYERR_PARMS);
  testing_hooks::ResetInput();
}

// Acquire follows the focus for foreground devices; a read after a focus loss answers
// "input lost" once, then "not acquired" until acquired again.
TEST(InputLayer, ForegroundDeviceFollowsTheFocus) {
  testing_hooks::ResetInput();
  IDirectInput* di = nullptr;
  ASSERT_EQ(DirectInputCreateA(nullptr, 0x0300, &di, nullptr), DI_OK);
  IDirectInputDevice* kb = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &kb, nullptr), DI_OK);
  BYTE keys[256];
  EXPECT_EQ(kb->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  ASSERT_EQ(kb->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(kb->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(kb->Acquire(), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(100, keys), DIERR_INVALIDPARAM);
  testing_hooks::SetInputFocus(false);
  EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
  EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(kb->Acquire(), DIERR_OTHERAPPHASPRIO);
  testing_hooks::SetInputFocus(true);
  EXPECT_EQ(kb->Acquire(), DI_OK);
  EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(kb->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  kb->Release();
  di->Release();
  EXPECT_EQ(testing_hooks::DirectInputDevicesAlive(), 0);
  EXPECT_EQ(testing_hooks::DirectInputObjectsAlive(), 0);
}

// While a menu, dialog or box of the layer is open the keyboard and joysticks read nothing;
// what is held as it closes reads as released until let go, and then reads again as usual.
TEST(InputLayer, WhatAModalPartLeavesHeldReadsAsReleasedUntilLetGo) {
  testing_hooks::ResetInput();
  const int pad = testing_hooks::AttachJoystick(2, 4);
  ASSERT_EQ(pad, 0);
  BYTE keys[256];
  JOYINFO joy;
  auto read = [&] {
    input_sdl::ReadKeyboard(keys);
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &joy), JOYERR_NOERROR);
  };
  testing_hooks::InjectKey(DIK_UP, true);  // held from before it opens
  testing_hooks::SetJoystickAxis(pad, 0, 32767);
  {
    input_sdl::ModalInput outer;
    {
      input_sdl::ModalInput inner;  // a box over a dialog
      testing_hooks::InjectKey(DIK_ESCAPE, true);
      testing_hooks::SetJoystickButton(pad, 1, true);
    }
    EXPECT_TRUE(input_sdl::InModal());
    read();
    EXPECT_EQ(keys[DIK_UP], 0);
    EXPECT_EQ(keys[DIK_ESCAPE], 0);
    EXPECT_EQ(joy.wXpos, 32768u);
    EXPECT_EQ(joy.wButtons, 0u);
  }
  EXPECT_FALSE(input_sdl::InModal());
  // The frame it closes and after: still held, still released.
  for (int frame = 0; frame < 2; ++frame) {
    read();
    EXPECT_EQ(keys[DIK_ESCAPE], 0);
    EXPECT_EQ(keys[DIK_UP], 0);
    EXPECT_EQ(joy.wXpos, 32768u);
    EXPECT_EQ(joy.wButtons, 0u);
  }
  // A key pressed after it closed is read at once.
  testing_hooks::InjectKey(DIK_Z, true);
  read();
  EXPECT_EQ(keys[DIK_Z], 0x80);
  // Let go, then pressed again: read again.
  testing_hooks::InjectKey(DIK_ESCAPE, false);
  testing_hooks::SetJoystickButton(pad, 1, false);
  testing_hooks::SetJoystickAxis(pad, 0, 4000);  // near the centre counts as let go
  read();
  EXPECT_EQ(keys[DIK_ESCAPE], 0);
  EXPECT_EQ(joy.wXpos, 36768u);
  EXPECT_EQ(keys[DIK_UP], 0);  // still held
  testing_hooks::InjectKey(DIK_ESCAPE, true);
  testing_hooks::SetJoystickButton(pad, 1, true);
  testing_hooks::SetJoystickAxis(pad, 0, 32767);
  read();
  EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
  EXPECT_EQ(joy.wButtons, (UINT)JOY_BUTTON2);
  EXPECT_EQ(joy.wXpos, 65535u);
  testing_hooks::InjectKey(DIK_UP, false);
  read();
  testing_hooks::InjectKey(DIK_UP, true);
  read();
  EXPECT_EQ(keys[DIK_UP], 0x80);
  testing_hooks::ResetInput();
}

// The keyboard and the joysticks are polled, yet a key or button that went down since the
// last read reads as down at that read even when it is up again by now, and as up at the
// next one; one held across reads reads as it did. Nothing that a menu, dialog or box took
// is kept for the program. Steps: d/u the key (the button) goes down/up, R/r a read that
// finds it down/up, m/M a modal part opens/closes, f the focus is lost and comes back.
TEST(InputLayer, AKeyOrButtonTappedBetweenTwoReadsReadsAsDownOnce) {
  struct Case {
    const char* what;
    const char* steps;
  } cases[] = {
      {"tapped", "r du R r r"},
      {"tapped twice", "du du R r"},
      {"held across reads", "d R R R u r"},
      {"let go and pressed again while held", "d R ud R R u r"},
      {"held, let go, then tapped", "d R u r du R r"},
      {"tapped before the focus went", "du f r"},
      {"tapped while a modal part is open", "m du r M r r"},
      {"pressed in a modal part, let go after", "m d M r u r"},
      {"tapped before a modal part opened", "du m M r"},
      {"tapped after a modal part closed", "m M du R r"},
      {"held over a modal part, let go and pressed again", "m d M r r ud R R u r"},
      {"held over a modal part, tapped again", "m d M r udu R r"},
  };
  for (bool button : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(button ? "joystick button" : "key");
      testing_hooks::ResetInput();
      ASSERT_EQ(testing_hooks::AttachJoystick(2, 4), 0);
      std::vector<std::unique_ptr<input_sdl::ModalInput>> open;
      int read = 0;
      for (const char* p = c.steps; *p; ++p) {
        switch (*p) {
          case 'd':
          case 'u':
            if (button)
              testing_hooks::SetJoystickButton(0, 1, *p == 'd');
            else
              testing_hooks::InjectKey(DIK_ESCAPE, *p == 'd');
            break;
          case 'm': open.push_back(std::make_unique<input_sdl::ModalInput>()); break;
          case 'M': open.pop_back(); break;
          case 'f':
            testing_hooks::SetInputFocus(false);
            testing_hooks::SetInputFocus(true);
            break;
          case 'R':
          case 'r': {
            BYTE keys[256];
            input_sdl::ReadKeyboard(keys);
            JOYINFO joy;
            ASSERT_EQ(joyGetPos(JOYSTICKID1, &joy), JOYERR_NOERROR);
            const bool down = button ? joy.wButtons == JOY_BUTTON2 : keys[DIK_ESCAPE] == 0x80;
            EXPECT_EQ(down, *p == 'R') << "read " << read;
            if (button) EXPECT_EQ(keys[DIK_ESCAPE], 0) << "read " << read;
            if (!button) EXPECT_EQ(joy.wButtons, 0u) << "read " << read;
            ++read;
            break;
          }
        }
      }
    }
  }
  testing_hooks::ResetInput();
}

TEST(InputLayer, JoystickEnumerationFollowsAttachOrder) {
  testing_hooks::ResetInput();
  IDirectInput* di = nullptr;
  ASSERT_EQ(DirectInputCreateA(nullptr, 0x0500, &di, nullptr), DI_OK);
  testing_hooks::AttachJoystick(2, 3);
  testing_hooks::AttachJoystick(2, 7);
  std::vector<GUID> found;
  di->EnumDevices(DIDEVTYPE_JOYSTICK, [](LPCDIDEVICEINSTANCEA inst, LPVOID ref) -> BOOL {
    static_cast<std::vector<GUID>*>(ref)->push_back(inst->guidInstance);
    return DIENUM_CONTINUE;
  }, &found, DIEDFL_ATTACHEDONLY);
  ASSERT_EQ(found.size(), 2u);
  IDirectInputDevice* dev = nullptr;
  ASSERT_EQ(di->CreateDevice(found[1], &dev, nullptr), DI_OK);
  DIDEVCAPS caps;
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(dev->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwButtons, 7u);
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof(range);
  range.diph.dwHeaderSize = sizeof(range.diph);
  range.diph.dwHow = DIPH_BYOFFSET;
  range.diph.dwObj = DIJOFS_Y;
  ASSERT_EQ(dev->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  EXPECT_EQ(range.lMin, 0);
  EXPECT_EQ(range.lMax, 65535);
  range.diph.dwSize = sizeof(DIPROPHEADER);  // too small for a range: refused, not written
  EXPECT_EQ(dev->GetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
  dev->Release();
  testing_hooks::DetachJoysticks();
  EXPECT_EQ(di->CreateDevice(found[0], &dev, nullptr), DIERR_DEVICENOTREG);
  di->Release();
  testing_hooks::ResetInput();
}

}  // namespace
