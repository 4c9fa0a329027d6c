#pragma once

#include "engine/foundation/CWindowCreateParam.h"
#include "engine/foundation/CWindowHook.h"
#include "engine/foundation/CWindowHookList.h"
#include "platform/winuser.h"

#include <atomic>

// The one window of an application. Its procedure only runs the hook list, in which the
// window itself comes first.
class CWindow : public CWindowHook {
 public:
  CWindow();
  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual ~CWindow();

  // 0 success, 1 failure (logged).
  int Create(CWindowCreateParam& param, HWND hParent = nullptr);

  static void GetScreenSize(int* pWidth, int* pHeight);
  int SetPos(int x, int y);
  // Applied by the next ChangeScreenMode.
  void SetSize(int nWidth, int nHeight);
  void AdjustRect(RECT* pRect, const CWindowCreateParam& param);
  // Follows the global full-screen flag or a pending size; called by the screen after it
  // changed the display mode.
  void ChangeScreenMode();
  // The system's display counter moves at most one step per change, so it never drifts.
  int ShowCursor(bool bShow);
  // A software cursor is drawn instead of the system one while hidden.
  void SetCursorHidden(bool bHide);
  static bool IsSystemClass(const std::string& className);
  static LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HWND GetHWnd() const { return m_hWnd.load(); }
  CWindowHookList* GetHookList() { return &m_hooks; }
  bool IsFullScreen() const { return m_bFullScreen; }
  bool IsCursorShown() const { return m_bCursorShown; }
  bool IsCursorHidden() const { return m_bCursorHidden; }
  bool IsMinimized() const { return m_bMinimized; }
  bool HasMenuResource() const { return m_bMenuResource; }
  bool IsSizePending() const { return m_bSizePending; }
  const CWindowCreateParam& GetParam() const { return m_param; }

 private:
  int m_nBackground;
  // Read by other threads (the debug window's lines come from the main thread).
  std::atomic<HWND> m_hWnd;
  bool m_bFullScreen;
  CWindowCreateParam m_param;
  CWindowHookList m_hooks;
  bool m_bCursorShown;
  bool m_bCursorHidden;
  bool m_bMenuResource;
  bool m_bSizePending;
  WNDPROC m_pPrevProc;
  bool m_bMinimized;
};

// Input method switch of the current application's window; each call reaches the system
// only when the state changes.
void EnableIME();
void DisableIME();
