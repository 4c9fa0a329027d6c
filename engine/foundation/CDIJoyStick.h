#pragma once

#include "engine/foundation/CWindowHook.h"
#include "engine/foundation/IJoyStick.h"
#include "platform/dinput.h"

// One of up to 16 DirectInput joysticks (type 3 to 18: entry type - 3 of the enumeration).
// While one exists its hook swallows the window's keyboard messages: DirectInput reads the
// keyboard.
class CDIJoyStick : public IJoyStick, public CWindowHook {
 public:
  CDIJoyStick(int type, int buttonCount);
  ~CDIJoyStick() override;

  // 0 ready, 2 not.
  int InitDI();
  int GetKeyState() override;
  void ReleaseDevice();
  void SetButtonCount(int count) override;
  int GetButtonCount() override;
  void SetDeviceSelect(int type) override;
  bool IsReady() override;

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Logs a set-up failure once: a missing joystick is retried every frame.
  void LogOnce(int step, const char* message);

  bool m_bReady;
  int m_nButton;
  int m_nXLow;
  int m_nXHigh;
  int m_nYLow;
  int m_nYHigh;
  int m_nType;
  IDirectInputDevice2* m_lpDevice;
  bool m_bAcquired;
  DIDEVICEINSTANCEA m_DeviceInfo;
  DIDEVCAPS m_DeviceCaps;
  int m_nLoggedStep;
};
