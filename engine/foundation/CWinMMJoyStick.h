#pragma once

#include "engine/foundation/IJoyStick.h"

// One of the two multimedia joysticks (type 0, 1, or 2 for whichever is present first).
class CWinMMJoyStick : public IJoyStick {
 public:
  CWinMMJoyStick(int type, int buttonCount);

  // 0 ready; 1 no joystick driver; 2 no such joystick.
  int Init();
  int GetKeyState() override;
  void SetButtonCount(int count) override;
  int GetButtonCount() override;
  void SetDeviceSelect(int type) override;
  bool IsReady() override;

 private:
  bool m_bReady;
  UINT m_uID;
  int m_nButton;
  UINT m_uXLow;
  UINT m_uXHigh;
  UINT m_uYLow;
  UINT m_uYHigh;
  int m_nType;
};
