#pragma once

#include "engine/foundation/CKeyInput.h"
#include "engine/foundation/CWindowHook.h"
#include "platform/dinput.h"

// The system keyboard read through DirectInput; key codes are DirectInput keyboard codes.
// Made after the application's window exists (its cooperative level needs the window).
class CDIKeyboard : public CKeyInput, public CWindowHook {
 public:
  CDIKeyboard();
  ~CDIKeyboard() override;

  int GetKeyState() override;
  int IsPressed(int key) override;
  int IsJustPressed(int key) override;

  // 0, or 7 to 9 for the failing set-up step (logged).
  int InitDevice();
  int ReleaseDevice();

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // Times a poll re-acquires after a lost read before it gives up for this frame.
  static constexpr int kMaxReacquire = 2;

 private:
  IDirectInputDevice* m_lpDevice;
  bool m_bAcquired;
};
