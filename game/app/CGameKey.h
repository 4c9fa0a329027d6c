#pragma once

#include "engine/foundation/CDIKeyboard.h"
#include "engine/foundation/CJoyStick.h"
#include "engine/foundation/CVirtualKeyTable.h"
#include "platform/win32types.h"

// The game's logical keys over the system keyboard and a joystick, with the default key map.
// It can answer keys 0 to 15 from stored bytes instead (playback); the game never turns
// playback on, but tests use it to script keys.
class CGameKey : public CVirtualKeyTable {
 public:
  static constexpr int kReplayKeys = 16;
  static constexpr int kJoyStickButtons = 8;

  CGameKey(int nPlayer, int nUnused = 0);
  ~CGameKey() override;

  // Device 0 the keyboard, 1 the joystick; another device adds nothing and answers device - 1.
  int SetKeyMap(int nKey, int nDevice, int nCode);
  bool IsPressed(int nKey);
  bool IsJustPressed(int nKey);
  // The devices' answer even in playback.
  bool IsJustPressedLive(int nKey);
  void ClearReplay();

  void SetReplay(bool replay) { m_bReplay = replay; }
  bool IsReplay() const { return m_bReplay; }
  // Stores a playback key state; keys outside 0..15 are ignored.
  void SetReplayKey(int nKey, bool pressed);

  CDIKeyboard* GetKeyboard() { return &m_Keyboard; }
  CJoyStick* GetJoyStick() { return &m_JoyStick; }
  int GetPlayer() const { return m_nPlayer; }

 private:
  void InstallKeyboardMap();
  void InstallJoyStickMap();
  static bool IsReplayKey(int nKey) { return nKey >= 0 && nKey < kReplayKeys; }

  CDIKeyboard m_Keyboard;
  CJoyStick m_JoyStick;
  int m_nPlayer;
  bool m_bUseKeyboard;
  bool m_bUseJoyStick;
  bool m_bReplay;
  BYTE m_byReplayKey[kReplayKeys];
};
