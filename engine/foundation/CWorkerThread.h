#pragma once

#include "platform/kernel.h"

#include <atomic>
#include <mutex>

// A body run in a thread of its own (or in the caller's), with a stop request that the
// body polls (IsContinuing) or waits on (WaitForStop).
class CWorkerThread {
 public:
  CWorkerThread();
  virtual void ThreadMain() = 0;
  virtual int StartThread();
  virtual int StopThread();
  virtual int RunInCallerThread();
  virtual bool IsRunning();
  virtual bool IsContinuing();
  virtual void RequestStop();
  // 1 stop requested (or the wait failed), 0 time-out, -1 no stop event.
  virtual int WaitForStop(DWORD dwMilliseconds);
  virtual ~CWorkerThread();
  virtual bool OnThreadBegin();
  virtual void OnThreadEnd();

 protected:
  static unsigned ThreadEntry(void* p);
  HANDLE GetThreadHandle() const { return m_hThread; }

 private:
  std::atomic<bool> m_bRunning;
  std::atomic<bool> m_bContinue;
  HANDLE m_hThread;
  HANDLE m_hStopEvent;
  // The event is closed by the thread while others may still signal it.
  std::mutex m_eventMutex;
};
