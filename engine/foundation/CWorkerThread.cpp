/*
 * Runs ThreadMain between OnThreadBegin and OnThreadEnd, either in a new thread from StartThread
 * or in the caller's thread. OnThreadBegin creates an auto-reset stop event that RequestStop
 * signals and WaitForStop waits on. m_eventMutex guards every access to that handle.
 */
#include "engine/foundation/CWorkerThread.h"

CWorkerThread::CWorkerThread()
    : m_bRunning(false), m_bContinue(false), m_hThread(INVALID_HANDLE_VALUE), m_hStopEvent(nullptr) {}

// The explicit class name makes this class's StopThread run, since the derived part is already
// gone.
CWorkerThread::~CWorkerThread() { CWorkerThread::StopThread(); }

int CWorkerThread::StartThread() {
  // A thread left from an earlier start is stopped and joined first, so only one runs at a time.
  StopThread();
  uintptr_t h = _beginthreadex(nullptr, 0, &CWorkerThread::ThreadEntry, this, 0, nullptr);
  // _beginthreadex returns 0 on failure, which maps to INVALID_HANDLE_VALUE, the value StopThread
  // treats as no thread.
  m_hThread = h ? (HANDLE)h : INVALID_HANDLE_VALUE;
  return m_hThread == INVALID_HANDLE_VALUE ? 1 : 0;
}

int CWorkerThread::StopThread() {
  RequestStop();
  if (m_hThread == INVALID_HANDLE_VALUE) return 0;
  // The body must poll IsContinuing or wait on WaitForStop, or this infinite wait does not return.
  const DWORD r = WaitForSingleObject(m_hThread, INFINITE);
  CloseHandle(m_hThread);
  m_hThread = INVALID_HANDLE_VALUE;
  return r == WAIT_FAILED ? 1 : 0;
}

int CWorkerThread::RunInCallerThread() {
  OnThreadBegin();
  ThreadMain();
  OnThreadEnd();
  return 0;
}

unsigned CWorkerThread::ThreadEntry(void* p) {
  auto* self = static_cast<CWorkerThread*>(p);
  self->OnThreadBegin();
  self->ThreadMain();
  self->OnThreadEnd();
  return 0;
}

bool CWorkerThread::IsRunning() { return m_bRunning; }
bool CWorkerThread::IsContinuing() { return m_bContinue; }

void CWorkerThread::RequestStop() {
  m_bContinue = false;
  std::lock_guard<std::mutex> lock(m_eventMutex);
  if (m_hStopEvent) SetEvent(m_hStopEvent);
}

int CWorkerThread::WaitForStop(DWORD dwMilliseconds) {
  HANDLE h;
  {
    std::lock_guard<std::mutex> lock(m_eventMutex);
    if (!m_hStopEvent) return -1;
    // The wait uses its own duplicate outside the lock, so OnThreadEnd can close m_hStopEvent
    // meanwhile.
    h = DuplicateKernelHandle(m_hStopEvent);
  }
  const DWORD r = WaitForSingleObject(h, dwMilliseconds);
  CloseHandle(h);
  return r == WAIT_TIMEOUT ? 0 : 1;
}

bool CWorkerThread::OnThreadBegin() {
  // An event left by an earlier run is closed before a new one is made.
  OnThreadEnd();
  {
    std::lock_guard<std::mutex> lock(m_eventMutex);
    // Auto-reset: one signal satisfies one wait and is then cleared, while m_bContinue stays
    // false.
    m_hStopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  m_bRunning = true;
  m_bContinue = true;
  return true;
}

void CWorkerThread::OnThreadEnd() {
  {
    std::lock_guard<std::mutex> lock(m_eventMutex);
    if (m_hStopEvent) CloseHandle(m_hStopEvent);
    m_hStopEvent = nullptr;
  }
  m_bRunning = false;
}
