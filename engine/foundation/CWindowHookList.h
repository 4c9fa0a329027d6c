#pragma once

#include "engine/foundation/CCriticalSection.h"
#include "platform/winuser.h"

#include <vector>

class CWindowHook;

// The hooks of one window in registration order (a hook may be listed more than once).
// The lock is held for the whole chain, so a hook added or removed from another thread
// waits until the running message is done. A hook removed from inside the chain (for
// example by an object that a hook deletes) is skipped, never called after its removal.
class CWindowHookList {
 public:
  CWindowHookList();
  ~CWindowHookList();
  CWindowHookList(const CWindowHookList&) = delete;
  CWindowHookList& operator=(const CWindowHookList&) = delete;

  void Add(CWindowHook* hook);
  void Remove(CWindowHook* hook);
  // Runs the hooks; the first nonzero result ends the chain. When all return 0, the
  // previous procedure (a subclassed system control) or DefWindowProc answers.
  LRESULT CallHooks(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, WNDPROC prevProc);
  bool Contains(CWindowHook* hook);

 private:
  std::vector<CWindowHook*> m_hooks;  // null marks a hook removed during a walk
  int m_nWalkDepth;
  bool m_bHoles;
  CCriticalSection m_cs;
};
