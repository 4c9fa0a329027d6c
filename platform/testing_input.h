// Test hooks of the input layer: key, joystick and focus state changes, and DirectInput
// faults. Main thread only.
#pragma once

#include "platform/win32types.h"

namespace testing_hooks {

// Back to a known state: no key down, focus on, no faults, injected joysticks detached,
// and joysticks attached to the machine hidden, so that tests see only their own.
void ResetInput();

// A key goes down or up, named by its DirectInput keyboard code (the state is kept by the
// SDL scan code that maps to it, so it goes through the keyboard's own table).
void InjectKey(int dik, bool down);
// The same by SDL scan code (USB usage number), for keys that share a DirectInput code.
void InjectScancode(int sdlScancode, bool down);

// Our window gains or loses the input focus.
void SetInputFocus(bool focused);

// Attaches a joystick with the given axes and buttons; returns its device index.
int AttachJoystick(int axes, int buttons);
// Axis value -32768..32767; axis 0 is X, 1 is Y.
void SetJoystickAxis(int index, int axis, int value);
// A button goes down or up; the device reports it at once (its event is sent).
void SetJoystickButton(int index, int button, bool down);
void DetachJoysticks();

// A mouse event at a point in the pixels of hWnd's SDL window (as the system reports it, so
// a scaled full-screen window gives physical pixels): kind 0 move, 1 button down, 2 button
// up; button 1 left, 3 right. Goes through SDL's queue; the window layer turns it into
// messages when it pumps. False when the window has no SDL window.
bool InjectMouseEvent(HWND hWnd, int kind, int x, int y, int button);
// The wheel turned by notches (positive away from the user) with the pointer at x, y in the
// pixels of hWnd's SDL window, as InjectMouseEvent. False when the window has no SDL window.
bool InjectMouseWheel(HWND hWnd, int x, int y, int notches);

// Shows hWnd's SDL window at windowW x windowH pixels with its picture scaled to fit and
// centred, as full screen does on a larger desktop: its mouse events are rescaled to the
// window's own (logical) size from now on. False when the window has no SDL window.
bool ScaleWindow(HWND hWnd, int windowW, int windowH);

// DirectInput availability: through its COM class, and through its library.
void SetDirectInputCom(bool available);
void SetDirectInputLibrary(bool available);
// Load count of the stand-in library (0 when not loaded).
int DirectInputLibraryRefs();
// The next `count` device reads answer DIERR_INPUTLOST, whether or not Acquire succeeds.
void ForceInputLost(int count);
// DirectInput objects and devices alive (made and not yet released).
int DirectInputObjectsAlive();
int DirectInputDevicesAlive();

}  // namespace testing_hooks
