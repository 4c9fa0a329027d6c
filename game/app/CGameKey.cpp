/*
 * A key table for one player. It maps virtual keys to keyboard codes (for player 0 only) and to
 * joystick inputs, and it can answer key queries from a per-frame replay array instead of from the
 * live devices.
 */
#include "game/app/CGameKey.h"

#include "platform/dinput.h"

#include <cstring>

namespace {

struct KeyBinding {
  int key;
  int code;
};

// Several codes may share one key. For example, key 6 is Return, X or keypad Enter, and key 0 is
// Escape.
const KeyBinding kKeyboardMap[] = {
    {0, DIK_ESCAPE},
    {1, DIK_NUMPAD8},  {1, DIK_UP},
    {2, DIK_NUMPAD2},  {2, DIK_DOWN},
    {3, DIK_NUMPAD4},  {3, DIK_LEFT},
    {4, DIK_NUMPAD6},  {4, DIK_RIGHT},
    {5, DIK_Z},
    {6, DIK_RETURN},   {6, DIK_X},    {6, DIK_NUMPADENTER},
    {7, DIK_C},
    {8, DIK_V},        {8, DIK_SPACE},
    {9, DIK_F5},
    {12, DIK_F},
    {13, DIK_A},
    {14, DIK_S},
    {15, DIK_D},
};

// Codes 0 to 3 are the directions, 4 on the buttons from the first.
const KeyBinding kJoyStickMap[] = {
    {1, 0}, {2, 1}, {3, 2}, {4, 3},
    {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10},
};

}  // namespace

// The second argument is unused. The joystick is added for every player, but the keyboard is added
// only for player 0.
CGameKey::CGameKey(int nPlayer, int)
    : m_nPlayer(nPlayer),
      m_bUseKeyboard(nPlayer == 0),
      m_bUseJoyStick(true),
      m_bReplay(false),
      m_byReplayKey{} {
  if (m_bUseKeyboard) {
    AddDevice(&m_Keyboard);
    InstallKeyboardMap();
  }
  AddDevice(&m_JoyStick);
  m_JoyStick.SetButtonCount(kJoyStickButtons);
  InstallJoyStickMap();
}

// The pairs point at the two devices: drop them before the devices go.
CGameKey::~CGameKey() {
  ClearKeys();
  ClearDevices();
}

void CGameKey::InstallKeyboardMap() {
  for (const KeyBinding& b : kKeyboardMap) SetKeyMap(b.key, 0, b.code);
}

void CGameKey::InstallJoyStickMap() {
  for (const KeyBinding& b : kJoyStickMap) SetKeyMap(b.key, 1, b.code);
}

// Device 0 is the keyboard and device 1 the joystick, and both of these return 0. Any other device
// adds nothing and returns nDevice - 1. For example, device 2 returns 1, and device -1 returns -2.
int CGameKey::SetKeyMap(int nKey, int nDevice, int nCode) {
  switch (nDevice) {
    case 0:
      AddKey(nKey, &m_Keyboard, nCode);
      return 0;
    case 1:
      AddKey(nKey, &m_JoyStick, nCode);
      return 0;
    default:
      return nDevice - 1;
  }
}

bool CGameKey::IsPressed(int nKey) {
  // In replay mode, pressed and just-pressed read the same byte, so a replayed key counts as just
  // pressed on every frame it is set. Keys outside the replay range read as not pressed.
  if (m_bReplay) return IsReplayKey(nKey) && m_byReplayKey[nKey] != 0;
  return CVirtualKeyTable::IsPressed(nKey);
}

bool CGameKey::IsJustPressed(int nKey) {
  if (m_bReplay) return IsReplayKey(nKey) && m_byReplayKey[nKey] != 0;
  return CVirtualKeyTable::IsJustPressed(nKey);
}

// Always reads the live devices, even while replay mode is on.
bool CGameKey::IsJustPressedLive(int nKey) { return CVirtualKeyTable::IsJustPressed(nKey); }

void CGameKey::ClearReplay() { std::memset(m_byReplayKey, 0, sizeof(m_byReplayKey)); }

void CGameKey::SetReplayKey(int nKey, bool pressed) {
  // Keys outside the replay range are ignored.
  if (IsReplayKey(nKey)) m_byReplayKey[nKey] = pressed ? 1 : 0;
}
