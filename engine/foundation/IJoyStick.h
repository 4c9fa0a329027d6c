#pragma once

#include "platform/win32types.h"

// One joystick implementation behind CJoyStick. Keys: 0 up, 1 down, 2 left, 3 right, and
// from 4 on the buttons.
class IJoyStick {
 public:
  IJoyStick();
  virtual int GetKeyState() = 0;
  virtual void ClearKeyState();
  virtual int IsPressed(int key);
  virtual int IsJustPressed(int key);
  virtual BYTE* GetKeyBuffer();
  virtual void SetButtonCount(int count) = 0;
  virtual int GetButtonCount() = 0;
  virtual void SetDeviceSelect(int type) = 0;
  virtual bool IsReady() = 0;
  virtual ~IJoyStick();

  static constexpr int kKeyCount = 256;
  // Buttons a joystick reports at most: the multimedia button mask and the DirectInput
  // state both hold 32.
  static constexpr int kMaxButtons = 32;
  static int ClampButtonCount(int count) {
    return count < 0 ? 0 : (count > kMaxButtons ? kMaxButtons : count);
  }

  // Type codes.
  static constexpr int kTypeWinMM1 = 0;
  static constexpr int kTypeWinMM2 = 1;
  static constexpr int kTypeWinMMAny = 2;
  static constexpr int kTypeDIFirst = 3;
  static constexpr int kTypeDILast = 18;
  static constexpr int kTypeNone = 19;

 protected:
  BYTE* Current() { return m_abyKey[m_nIndex]; }
  BYTE* Previous() { return m_abyKey[1 - m_nIndex]; }
  void Flip() { m_nIndex = 1 - m_nIndex; }

  int m_nIndex;
  BYTE m_abyKey[2][kKeyCount];
};
