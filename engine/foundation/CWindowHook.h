#pragma once

#include "platform/win32types.h"

// Sees every message of an application's window. 0 passes the message on to the next
// hook; any nonzero value ends the chain and is what the window procedure returns.
// Hooks run in the thread that owns the window, under the hook list's lock.
class CWindowHook {
 public:
  virtual LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  // Not deleted through this interface.
  ~CWindowHook() = default;
};
