// The SDL side of keyboard, joystick and focus input, shared by the DirectInput and the
// multimedia joystick layers. Main thread only, like every SDL call.
#pragma once

#include "platform/win32types.h"

namespace input_sdl {

// Whether one of our windows has the input focus. Starts true (the program starts in
// front); follows SDL's focus events, and the window layer may set it on activation.
bool HasFocus();
void SetFocus(bool focused);
// Counts focus losses, so that an acquired device notices a loss even when the focus has
// come back before its next read.
unsigned FocusLossCount();
// Watches SDL's event queue for focus changes (idempotent; again after SDL was restarted).
void EnsureEventWatch();

// The DirectInput keyboard code of an SDL scan code; 0 when it has none.
int DikFromScancode(int scancode);
// Fills 256 bytes: 0x80 for every DirectInput key code that is down, 0 otherwise. A key
// that went down since the last read reads as down even when it is up again by now, so a
// tap between two polls gives the program one press (and the release at the next read).
void ReadKeyboard(BYTE dik[256]);

// Joysticks in SDL's device order.
constexpr int kMaxJoystickButtons = 128;
struct JoystickSample {
  int axisX;  // -32768..32767
  int axisY;
  int buttonCount;  // what the device has, possibly more than kMaxJoystickButtons
  bool buttons[kMaxJoystickButtons];
};
int JoystickCount();
// Reads the current state of device index (a button that went down since the last read
// reads as down, as keys do); false when there is no such device.
bool ReadJoystick(int index, JoystickSample* out);
// Axes and buttons the device reports; false when there is no such device.
bool JoystickCaps(int index, int* axes, int* buttons, const char** name);
// A value that identifies the device while it stays attached (SDL instance id), -1 if none.
int JoystickInstanceId(int index);
// The same reads by that identity; false once the device is gone.
bool ReadJoystickInstance(int instanceId, JoystickSample* out);
bool JoystickInstanceCaps(int instanceId, int* axes, int* buttons, const char** name);

// Full screen shows the logical picture scaled to fit and centred in a larger window. These
// map a point between the window's pixels and the picture's logical pixels; points beside
// the picture map outside 0..logical size.
void WindowToLogical(int windowW, int windowH, int logicalW, int logicalH, int* x, int* y);
void LogicalToWindow(int windowW, int windowH, int logicalW, int logicalH, int* x, int* y);
// From now on, mouse events of SDL window windowId carry logical pixels of a
// logicalW x logicalH picture shown scaled in it (0 x 0: window pixels as they are). For a
// presentation that scales by itself; an SDL renderer with a logical size rescales the
// events already and must not be registered as well.
void SetWindowLogicalSize(unsigned windowId, int logicalW, int logicalH);

// Drops every open SDL joystick (SDL is being shut down or tests reset the layer).
void CloseJoysticks();

// A menu, dialog or box of the layer runs modally: while one is open the program's keyboard
// and joysticks read nothing, and whatever is held as the last of them closes (keys,
// joystick buttons and deflected axes, mouse buttons) reads as released until it is let go,
// so the key or click that closed it never also acts in the program. Nests; main thread.
class ModalInput {
 public:
  ModalInput();
  ~ModalInput();
  ModalInput(const ModalInput&) = delete;
  ModalInput& operator=(const ModalInput&) = delete;
};
bool InModal();
// Mouse buttons (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON) that the program must not see down: the
// window layer leaves them out of its mouse messages until they go up or down again.
unsigned HeldOverMouseButtons();
void HoldOverMouseButtons(unsigned mk);
void ReleaseHeldOverMouseButtons(unsigned mk);

}  // namespace input_sdl
