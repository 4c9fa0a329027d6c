#pragma once

#include "engine/foundation/CWindowHook.h"

// Follows the mouse buttons from the window's messages and asks the system for the cursor
// position in client coordinates (screen coordinates in full screen).
class CMouseInput : public CWindowHook {
 public:
  CMouseInput();

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual int GetXY(int* x, int* y);
  virtual bool IsRButton();
  virtual bool IsLButton();
  // buttons: bit 0 right, bit 1 left.
  virtual int GetInfo(int* x, int* y, int* buttons);
  // Down now and not down at the previous call of this function.
  virtual void GetButtonPushed(bool* left, bool* right);
  virtual bool ResetButtonPushed();
  virtual int SetXY(int x, int y);
  // When set, a cursor outside the client area keeps the buttons as they are.
  virtual void SetNoOutsideCheck(bool noCheck);
  virtual ~CMouseInput();

 protected:
  bool m_bRB;
  bool m_bLB;
  bool m_bRBP;  // previous right
  bool m_bLBP;  // previous left
  bool m_bNoOutsideCheck;
  // A press seen since the last GetInfo: a click pressed and let go within one frame (a
  // touchpad tap) still reaches the frame's sample as a press.
  bool m_bRBDown = false;
  bool m_bLBDown = false;
};
