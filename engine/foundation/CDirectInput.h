#pragma once

#include "platform/dinput.h"

// Holds the DirectInput interfaces. One instance is shared by every DirectInput device
// object (keyboard, joysticks): the first device made creates it, the last one deletes it.
// Main thread only; the count takes no lock.
class CDirectInput {
 public:
  CDirectInput();
  virtual ~CDirectInput();

  int Init();
  // 0 success; 1 to 6 for the failing step (logged).
  int Create(IDirectInput** out, DWORD version);
  int Release();

  IDirectInput* GetDirectInput() const { return m_lpDirectInput; }
  IDirectInput* GetDirectInput5() const { return m_lpDirectInput5; }

  // The shared holder.
  static void AddDeviceRef();
  static void ReleaseDeviceRef();
  static CDirectInput* GetShared();
  static int GetDeviceCount();

 private:
  IDirectInput* m_lpDirectInput;   // version 0x0300: devices are made from it
  IDirectInput* m_lpDirectInput5;  // version 0x0500: joystick enumeration
  bool m_bComInit;

  static HMODULE s_hDInputDll;
  static CDirectInput* s_pShared;
  static bool s_bOwner;
  static int s_nDeviceCount;
};
