/*
 * Implements the multimedia joystick calls over the SDL joystick layer. Each call checks its
 * arguments against the fixed slot count, asks the layer for the device at that index, and
 * translates its sample or capabilities into the Windows structures. Only X and Y carry data;
 * every other axis reads centred. An index with no device returns JOYERR_UNPLUGGED.
 */
#include "platform/joystick.h"

#include "platform/input_sdl.h"

#include <cstdio>
#include <cstring>

namespace {

// The driver's slots; like Windows it answers this whether or not anything is attached.
constexpr UINT kJoystickSlots = 16;

// Moves SDL's signed axis onto the unsigned range: -32768 becomes 0, 0 becomes 32768 and 32767
// becomes 65535.
DWORD AxisPos(int value) { return (DWORD)(value + 32768); }

}  // namespace

UINT joyGetNumDevs() { return kJoystickSlots; }

MMRESULT joyGetDevCapsA(UINT_PTR id, JOYCAPSA* caps, UINT size) {
  if (caps == nullptr || size < sizeof(JOYCAPSA) || id >= kJoystickSlots) return JOYERR_PARMS;
  int axes = 0, buttons = 0;
  const char* name = "";
  if (!input_sdl::JoystickCaps((int)id, &axes, &buttons, &name)) return JOYERR_UNPLUGGED;
  std::memset(caps, 0, sizeof(*caps));
  std::snprintf(caps->szPname, sizeof(caps->szPname), "%s", name);
  caps->wXmin = caps->wYmin = caps->wZmin = caps->wRmin = caps->wUmin = caps->wVmin = 0;
  caps->wXmax = caps->wYmax = caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = 65535;
  // Counts are clamped to what the structure reports: a pad with 40 buttons reports 32, and one
  // with 8 axes reports 6.
  caps->wNumButtons = (UINT)(buttons > 32 ? 32 : buttons);
  caps->wMaxButtons = 32;
  caps->wPeriodMin = 10;
  caps->wPeriodMax = 1000;
  caps->wNumAxes = (UINT)(axes > 6 ? 6 : axes);
  caps->wMaxAxes = 6;
  return JOYERR_NOERROR;
}

MMRESULT joyGetPos(UINT id, JOYINFO* info) {
  if (info == nullptr || id >= kJoystickSlots) return JOYERR_PARMS;
  input_sdl::JoystickSample s;
  if (!input_sdl::ReadJoystick((int)id, &s)) return JOYERR_UNPLUGGED;
  info->wXpos = AxisPos(s.axisX);
  info->wYpos = AxisPos(s.axisY);
  info->wZpos = 32768;
  info->wButtons = 0;
  // JOYINFO has only four button bits, so later buttons are dropped; the buttonCount bound keeps a
  // two-button pad from reading unused entries.
  for (int i = 0; i < 4 && i < s.buttonCount; ++i)
    if (s.buttons[i]) info->wButtons |= 1u << i;
  return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  // dwSize must match exactly; a caller's struct of another size is rejected before anything is
  // read.
  if (info == nullptr || id >= kJoystickSlots || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
  input_sdl::JoystickSample s;
  if (!input_sdl::ReadJoystick((int)id, &s)) return JOYERR_UNPLUGGED;
  // The caller's flags survive the memset, but every field is filled whatever they ask for.
  DWORD flags = info->dwFlags;
  std::memset(info, 0, sizeof(*info));
  info->dwSize = sizeof(JOYINFOEX);
  info->dwFlags = flags;
  info->dwXpos = AxisPos(s.axisX);
  info->dwYpos = AxisPos(s.axisY);
  info->dwZpos = info->dwRpos = info->dwUpos = info->dwVpos = 32768;
  info->dwPOV = JOY_POVCENTERED;
  // The mask has room for 32 buttons.
  for (int i = 0; i < 32 && i < s.buttonCount && i < input_sdl::kMaxJoystickButtons; ++i) {
    if (s.buttons[i]) {
      info->dwButtons |= 1u << i;
      // Counts the pressed buttons among the first 32.
      ++info->dwButtonNumber;
    }
  }
  return JOYERR_NOERROR;
}
