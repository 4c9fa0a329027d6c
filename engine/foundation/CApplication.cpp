/*
 * Runs an application's life. Run chooses whether the caller's thread or a thread of its own hosts
 * it; ThreadMain builds the window through the On* hooks, registers with CAppManager and the hook
 * list, runs Main, then tears down in reverse order. HookProc turns WM_CLOSE into a stop request
 * and, for the main application, WM_DESTROY into PostQuitMessage. The m_hStarted event and the
 * m_bBodyBegan flag carry the start result back to a waiting Run.
 */
#include "engine/foundation/CApplication.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CIdleCallback.h"

namespace {

// Signals the waiting Run however ThreadMain leaves.
struct StartedSignal {
  HANDLE h;
  // Fires on early returns as well, so Run of a secondary application never waits forever when a
  // hook fails.
  ~StartedSignal() { SetEvent(h); }
};

}  // namespace

void SetMainApplication(CApplication* app, bool onlyIfNone);

CApplication::CApplication()
    : m_bMainRunning(false),
      m_bCloseWithoutAsking(false),
      m_bWaitMessage(false),
      m_bOwnThreadAlways(false),
      m_hStarted(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_bBodyBegan(false) {
  CAppManager::IncApplicationCount();
}

CApplication::~CApplication() {
  StopThread();
  CAppManager::DecApplicationCount();
  // Nothing may take a dead object for the main application.
  if (GetMainApplication() == this) SetMainApplication(nullptr, false);
  CloseHandle(m_hStarted);
}

bool CApplication::IsMainApplication() const { return GetMainApplication() == this; }

int CApplication::Run() {
  // Applications set to always use their own thread never claim the main role.
  if (!m_bOwnThreadAlways) SetMainApplication(this, true);
  if (IsMainApplication()) return RunInCallerThread();
  ResetEvent(m_hStarted);
  m_bBodyBegan = false;
  if (StartThread()) return 1;
  // Steps of 100 ms, cut short when the thread reports.
  while (WaitForSingleObject(m_hStarted, 100) != WAIT_OBJECT_0) {
  }
  // The event is set either as the body begins (flag true) or by StartedSignal on an early exit
  // (flag false).
  return m_bBodyBegan ? 0 : 1;
}

void CApplication::ThreadMain() {
  StartedSignal started{m_hStarted};
  // A non-zero result from any start-up hook abandons start-up before anything is registered.
  if (OnBeforeWindow()) return;
  CWindowCreateParam param;
  param.dwStyle = 0x10CA0000;  // WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
  if (OnSetWindowParam(param)) return;
  if (m_window.Create(param, nullptr)) return;
  if (OnWindowCreated()) return;
  // Must come before AddWindowHook, which finds its window through CAppManager::GetApp for this
  // thread.
  CAppManager::Add(this);
  AddWindowHook(this);

  m_bMainRunning = true;
  m_bBodyBegan = true;
  SetEvent(m_hStarted);
  Main();
  m_bMainRunning = false;

  OnMainEnd();
  SendMessageA(m_window.GetHWnd(), WM_DESTROY, 0, 0);
  // Comes before CAppManager::Remove for the same reason: the hook list is reached through the
  // registered application.
  RemoveWindowHook(this);
  CAppManager::Remove(this);
  Finish();
}

int CApplication::Main() {
  bool go = PumpMessages();
  while (go) {
    WaitForStop(20);
    go = PumpMessages();
  }
  // go is false here, so the body always returns 0.
  return go;
}

bool CApplication::PumpMessages() {
  MSG msg;
  if (m_bWaitMessage) {
    const BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT and -1 on error; neither result is dispatched.
    if (r != 0 && r != -1) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  } else {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  RunIdleCallbacks();
  return IsContinuing();
}

void CApplication::Finish() {
  // The main application waits in CloseAll for all other applications before it finishes.
  if (IsMainApplication()) CAppManager::CloseAll();
  CWorkerThread::RequestStop();
}

LRESULT CApplication::HookProc(HWND, UINT uMsg, WPARAM, LPARAM) {
  switch (uMsg) {
    case WM_DESTROY:
      // Only the main application's window ends the thread's message loop through WM_QUIT.
      if (IsMainApplication()) PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      // OnQueryClose returning 0 allows the close.
      if (m_bCloseWithoutAsking || OnQueryClose() == 0) RequestStop();
      // Never let the default procedure destroy the window: closing only ends the loop.
      return 1;
    default:
      return 0;
  }
}

LRESULT CApplication::Close() {
  // The flag stays set, so later close requests skip OnQueryClose too.
  m_bCloseWithoutAsking = true;
  return SendMessageA(m_window.GetHWnd(), WM_CLOSE, 0, 0);
}

void CApplication::RequestStop() {
  // WM_CLOSE wakes a loop blocked in GetMessage; once is enough.
  if (m_bWaitMessage && m_window.GetHWnd() && IsContinuing())
    PostMessageA(m_window.GetHWnd(), WM_CLOSE, 0, 0);
  CWorkerThread::RequestStop();
}

int CApplication::OnBeforeWindow() { return 0; }

int CApplication::OnSetWindowParam(CWindowCreateParam& param) {
  param.strCaption = "diruve";
  param.strClassName = "TUVOAPPLICATION";
  param.nWidth = 640;
  param.nHeight = 480;
  param.dwStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  return 0;
}

int CApplication::OnWindowCreated() { return 0; }
int CApplication::OnMainEnd() { return 0; }
int CApplication::OnQueryClose() { return 0; }
void CApplication::OnReserved() {}
