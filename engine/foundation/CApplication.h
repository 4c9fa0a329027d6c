#pragma once

#include "engine/foundation/CWindow.h"
#include "engine/foundation/CWindowCreateParam.h"
#include "engine/foundation/CWindowHook.h"
#include "engine/foundation/CWorkerThread.h"

#include <atomic>

// An application is one window plus one thread. The first application whose Run is called
// is the main application and runs in the caller's thread; every further one runs in a
// thread of its own. Its body (Main) turns the message loop with PumpMessages.
class CApplication : public CWindowHook, public CWorkerThread {
 public:
  CApplication();
  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Main application: returns 0 when the body has ended. Other applications: returns 0
  // once the window exists and the body has begun, 1 when the thread could not start or
  // ended before its body began.
  virtual int Run();
  // Closes without asking OnQueryClose.
  virtual LRESULT Close();
  virtual int Main();
  virtual int OnBeforeWindow();
  virtual int OnSetWindowParam(CWindowCreateParam& param);
  virtual int OnWindowCreated();
  virtual int OnMainEnd();
  virtual int OnQueryClose();
  virtual void OnReserved();

  void ThreadMain() override;
  void RequestStop() override;
  ~CApplication() override;

  // One turn of the message loop; false once the application is to stop. Never blocks
  // unless the application is in wait-message mode.
  bool PumpMessages();
  void Finish();

  CWindow* GetWindow() { return &m_window; }
  HWND GetHWnd() const { return m_window.GetHWnd(); }
  bool IsMainRunning() const { return m_bMainRunning; }
  bool IsMainApplication() const;

 protected:
  void SetWaitMessageMode(bool bWait) { m_bWaitMessage = bWait; }
  // An application that must never take over the caller's thread (the debug window, which
  // may be opened before any other application runs) always gets a thread of its own.
  void SetOwnThreadAlways() { m_bOwnThreadAlways = true; }

 private:
  CWindow m_window;
  std::atomic<bool> m_bMainRunning;
  std::atomic<bool> m_bCloseWithoutAsking;
  std::atomic<bool> m_bWaitMessage;
  bool m_bOwnThreadAlways;
  // Lets Run of a secondary application learn that the body began or the thread gave up.
  HANDLE m_hStarted;
  std::atomic<bool> m_bBodyBegan;
};
