// The multimedia joystick functions over the layer's SDL joysticks. Ids 0 and 1 are the
// first two joysticks in SDL's order; axes run 0 to 65535 with the centre at 32768.
#pragma once

#include "platform/win32types.h"

typedef UINT MMRESULT;

#define JOYERR_NOERROR 0u
#define JOYERR_PARMS 165u
#define JOYERR_NOCANDO 166u
#define JOYERR_UNPLUGGED 167u

#define JOYSTICKID1 0u
#define JOYSTICKID2 1u

#define JOY_BUTTON1 0x0001u
#define JOY_BUTTON2 0x0002u
#define JOY_BUTTON3 0x0004u
#define JOY_BUTTON4 0x0008u

#define JOY_RETURNX 0x00000001u
#define JOY_RETURNY 0x00000002u
#define JOY_RETURNZ 0x00000004u
#define JOY_RETURNR 0x00000008u
#define JOY_RETURNU 0x00000010u
#define JOY_RETURNV 0x00000020u
#define JOY_RETURNPOV 0x00000040u
#define JOY_RETURNBUTTONS 0x00000080u
#define JOY_RETURNALL 0x000000FFu
#define JOY_POVCENTERED 0xFFFFu

struct JOYCAPSA {
  WORD wMid;
  WORD wPid;
  CHAR szPname[32];
  UINT wXmin;
  UINT wXmax;
  UINT wYmin;
  UINT wYmax;
  UINT wZmin;
  UINT wZmax;
  UINT wNumButtons;
  UINT wPeriodMin;
  UINT wPeriodMax;
  UINT wRmin;
  UINT wRmax;
  UINT wUmin;
  UINT wUmax;
  UINT wVmin;
  UINT wVmax;
  UINT wCaps;
  UINT wMaxAxes;
  UINT wNumAxes;
  UINT wMaxButtons;
  CHAR szRegKey[32];
  CHAR szOEMVxD[MAX_PATH];
};
typedef JOYCAPSA JOYCAPS;

struct JOYINFO {
  UINT wXpos;
  UINT wYpos;
  UINT wZpos;
  UINT wButtons;
};

struct JOYINFOEX {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52, "JOYINFOEX is 52 bytes");

// Number of joysticks the driver supports (not how many are attached).
UINT joyGetNumDevs();
MMRESULT joyGetDevCapsA(UINT_PTR id, JOYCAPSA* caps, UINT size);
inline MMRESULT joyGetDevCaps(UINT_PTR id, JOYCAPSA* caps, UINT size) { return joyGetDevCapsA(id, caps, size); }
MMRESULT joyGetPos(UINT id, JOYINFO* info);
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
