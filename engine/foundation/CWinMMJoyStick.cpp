/*
 * Presents a multimedia-API joystick as four direction keys followed by m_nButton buttons. Init
 * picks the device by m_nType and derives axis thresholds from its reported range. Init then marks
 * the stick ready only after a first position read succeeds. Each GetKeyState calls Flip and then
 * fills the buffer returned by Current from a fresh position read.
 */
#include "engine/foundation/CWinMMJoyStick.h"

#include "platform/joystick.h"

#include <cstring>

CWinMMJoyStick::CWinMMJoyStick(int type, int buttonCount)
    : m_bReady(false),
      m_uID(JOYSTICKID1),
      m_nButton(ClampButtonCount(buttonCount)),
      m_uXLow(0),
      m_uXHigh(0),
      m_uYLow(0),
      m_uYHigh(0),
      m_nType(type) {
  Init();
}

int CWinMMJoyStick::Init() {
  m_bReady = false;
  // Returning here leaves m_bReady false, so GetKeyState reports 1 until a later Init succeeds.
  if (m_nType == kTypeNone) return 2;
  if (joyGetNumDevs() == 0) return 1;
  JOYCAPSA caps;
  std::memset(&caps, 0, sizeof(caps));
  bool found = false;
  if (m_nType == kTypeWinMM1 || m_nType == kTypeWinMMAny) {
    found = joyGetDevCaps(JOYSTICKID1, &caps, sizeof(caps)) == JOYERR_NOERROR;
    m_uID = JOYSTICKID1;
  }
  if (!found && (m_nType == kTypeWinMM2 || m_nType == kTypeWinMMAny)) {
    found = joyGetDevCaps(JOYSTICKID2, &caps, sizeof(caps)) == JOYERR_NOERROR;
    m_uID = JOYSTICKID2;
  }
  // The type is dropped to none, so calling Init again returns 2 at once.
  if (!found) {
    m_nType = kTypeNone;
    return 2;
  }
  // Each axis is split into thirds. With wXmin 0 and wXmax 65535, m_uXLow is 21845 and m_uXHigh is
  // 43690, so the middle third counts as neither direction.
  m_uXLow = (caps.wXmax + 2 * caps.wXmin) / 3;
  m_uXHigh = (caps.wXmin + 2 * caps.wXmax) / 3;
  m_uYLow = (caps.wYmax + 2 * caps.wYmin) / 3;
  m_uYHigh = (caps.wYmin + 2 * caps.wYmax) / 3;
  JOYINFO info;
  if (joyGetPos(m_uID, &info) != JOYERR_NOERROR) return 2;
  m_bReady = true;
  ClearKeyState();
  return 0;
}

int CWinMMJoyStick::GetKeyState() {
  if (!m_bReady) return 1;
  Flip();
  UINT x, y;
  DWORD buttons;
  // The plain call's button mask covers only four buttons, so more buttons need the extended call.
  if (m_nButton > 4) {
    JOYINFOEX info;
    std::memset(&info, 0, sizeof(info));
    info.dwSize = sizeof(info);
    info.dwFlags = JOY_RETURNALL;
    if (joyGetPosEx(m_uID, &info) != JOYERR_NOERROR) return 2;
    x = info.dwXpos;
    y = info.dwYpos;
    buttons = info.dwButtons;
  } else {
    JOYINFO info;
    if (joyGetPos(m_uID, &info) != JOYERR_NOERROR) return 2;
    x = info.wXpos;
    y = info.wYpos;
    buttons = info.wButtons;
  }
  BYTE* key = Current();
  // Keys 0 to 3 are the y then x axis ends past the thresholds; buttons follow from key 4 in bit
  // order.
  key[0] = y < m_uYLow;
  key[1] = y > m_uYHigh;
  key[2] = x < m_uXLow;
  key[3] = x > m_uXHigh;
  for (int i = 0; i < m_nButton; ++i) key[4 + i] = (buttons >> i) & 1;
  return 0;
}

void CWinMMJoyStick::SetButtonCount(int count) {
  m_nButton = ClampButtonCount(count);
  ClearKeyState();
}

int CWinMMJoyStick::GetButtonCount() { return m_nButton; }

void CWinMMJoyStick::SetDeviceSelect(int type) {
  m_nType = type;
  // Readiness follows the new selection at once.
  Init();
}

bool CWinMMJoyStick::IsReady() { return m_bReady; }
