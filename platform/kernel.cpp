/*
 * Emulates kernel handles, critical sections, events, threads and time with POSIX and the standard
 * library. Every handle is a heap KernelObject with an atomic reference count: CloseHandle and
 * DuplicateKernelHandle adjust it, the last close deletes the object, and WaitForSingleObject
 * dispatches to its virtual Wait. Events and threads wait on a mutex and condition variable inside
 * the object. The time calls share one mutex-guarded clock that tests can switch to a fake
 * millisecond counter, which Sleep advances and records instead of blocking.
 */
#include "platform/kernel.h"

#include "platform/testing.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

KernelObject::~KernelObject() = default;
// A base object reads as always signalled, so waiting on a handle kind without its own Wait
// returns at once.
bool KernelObject::Wait(DWORD) { return true; }

BOOL CloseHandle(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return FALSE;
  auto* k = static_cast<KernelObject*>(h);
  // fetch_sub returns the count before the decrement, so only the close that takes it from 1 to 0
  // deletes; with two references the first close leaves one.
  if (k->refs.fetch_sub(1) == 1) delete k;
  return TRUE;
}

HANDLE DuplicateKernelHandle(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return h;
  static_cast<KernelObject*>(h)->refs.fetch_add(1);
  return h;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
  if (!h || h == INVALID_HANDLE_VALUE) return WAIT_FAILED;
  // WAIT_FAILED comes only from a null or invalid handle; any object answers signalled or timed
  // out.
  return static_cast<KernelObject*>(h)->Wait(ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

// ---- critical sections

void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->impl = new std::recursive_mutex; }
void DeleteCriticalSection(CRITICAL_SECTION* cs) {
  delete static_cast<std::recursive_mutex*>(cs->impl);
  cs->impl = nullptr;
}
// The recursive mutex lets the owning thread enter again, and it must leave as often as it entered
// before another thread gets in.
void EnterCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* cs) { static_cast<std::recursive_mutex*>(cs->impl)->unlock(); }
// Fails at once, without blocking, only when another thread holds the section; the owner succeeds.
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
  return static_cast<std::recursive_mutex*>(cs->impl)->try_lock() ? TRUE : FALSE;
}

// ---- events

namespace {

// A manual-reset event stays signalled until ResetEvent; an auto-reset one is cleared by the first
// wait that sees it, so when notify_all wakes several waiters, only the first to retake the lock
// passes and the others wait again.
struct EventObject : KernelObject {
  std::mutex m;
  std::condition_variable cv;
  bool manual;
  bool signalled;
  EventObject(bool manualReset, bool initial) : manual(manualReset), signalled(initial) {}
  bool Wait(DWORD ms) override {
    std::unique_lock<std::mutex> lock(m);
    auto ready = [this] { return signalled; };
    if (ms == INFINITE) {
      cv.wait(lock, ready);
    } else if (!cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
      return false;
    }
    if (!manual) signalled = false;
    return true;
  }
};

// done is never cleared, so once the start function has returned every later wait succeeds at
// once.
struct ThreadObject : KernelObject {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  DWORD exitCode = STILL_ACTIVE;
  bool Wait(DWORD ms) override {
    std::unique_lock<std::mutex> lock(m);
    auto ready = [this] { return done; };
    if (ms == INFINITE) {
      cv.wait(lock, ready);
      return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
  }
};

}  // namespace

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
  return new EventObject(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE h) {
  // The dynamic_cast rejects handles of other kinds, so SetEvent on a thread handle returns FALSE.
  auto* e = dynamic_cast<EventObject*>(static_cast<KernelObject*>(h));
  if (!e) return FALSE;
  // A waiter may close the event the moment its wait returns (a start-up handshake does): the
  // object is held for the whole call and woken under its lock, so nothing here touches it
  // after the waiter could have let it go.
  e->refs.fetch_add(1);
  {
    std::lock_guard<std::mutex> lock(e->m);
    e->signalled = true;
    e->cv.notify_all();
  }
  // Drops the reference taken above; if the waiter has already closed its handle, the event is
  // deleted here.
  CloseHandle(h);
  return TRUE;
}

BOOL ResetEvent(HANDLE h) {
  auto* e = dynamic_cast<EventObject*>(static_cast<KernelObject*>(h));
  if (!e) return FALSE;
  std::lock_guard<std::mutex> lock(e->m);
  e->signalled = false;
  return TRUE;
}

// ---- threads

DWORD GetCurrentThreadId() {
  // thread_local caches the kernel thread id, so the syscall runs once per thread.
  thread_local DWORD id = (DWORD)syscall(SYS_gettid);
  return id;
}

DWORD GetCurrentProcessId() { return (DWORD)getpid(); }

uintptr_t _beginthreadex(void*, unsigned, BeginThreadFn start, void* arg, unsigned,
                         unsigned* threadId) {
  auto* t = new ThreadObject;
  t->refs.fetch_add(1);  // one for the caller's handle, one for the thread
  // These live on the starter's stack; the new thread reports its id through them, and the starter
  // waits for it before returning.
  std::mutex idm;
  std::condition_variable idcv;
  DWORD id = 0;
  bool haveId = false;
  try {
    std::thread th([t, start, arg, &idm, &idcv, &id, &haveId] {
      {
        // notify under the lock: the starter's locals go away once it sees haveId
        std::lock_guard<std::mutex> lock(idm);
        id = GetCurrentThreadId();
        haveId = true;
        idcv.notify_all();
      }
      // The start function runs outside every lock, so it may create, wait on or close other
      // handles.
      unsigned code = start(arg);
      {
        std::lock_guard<std::mutex> lock(t->m);
        t->done = true;
        t->exitCode = code;
      }
      t->cv.notify_all();
      // Drops the thread's own reference; if the caller has already closed its handle, the object
      // is deleted here.
      CloseHandle(t);
    });
    th.detach();
  } catch (...) {
    delete t;
    return 0;
  }
  // Returns only once the new thread has published its id, so threadId is set before the caller
  // sees the handle.
  std::unique_lock<std::mutex> lock(idm);
  idcv.wait(lock, [&] { return haveId; });
  if (threadId) *threadId = id;
  return (uintptr_t)(HANDLE)t;
}

BOOL GetExitCodeThread(HANDLE h, DWORD* code) {
  auto* t = dynamic_cast<ThreadObject*>(static_cast<KernelObject*>(h));
  if (!t || !code) return FALSE;
  std::lock_guard<std::mutex> lock(t->m);
  *code = t->done ? t->exitCode : STILL_ACTIVE;
  return TRUE;
}

// ---- time

namespace {

std::mutex g_clockMutex;
bool g_fake = false;
// timeGetTime truncates this to 32 bits, so fake time wraps after 2^32 ms as the real counter
// does.
uint64_t g_fakeMs = 0;
// Every Sleep request made while the fake clock runs, kept for TakeSleeps.
std::vector<DWORD> g_sleeps;
UINT g_minPeriod = 1;

uint64_t RealMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds from seconds plus nanoseconds: 5 s and 250,000,000 ns give 5250.
  return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

}  // namespace

namespace testing_hooks {

void UseFakeClock(DWORD startMs) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_fake = true;
  g_fakeMs = startMs;
  g_sleeps.clear();
}
// Leaves the fake time value as it is, so a later UseFakeClock sets it anew.
void UseRealClock() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_fake = false;
  g_sleeps.clear();
}
bool FakeClockActive() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  return g_fake;
}
void AdvanceClock(DWORD ms) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_fakeMs += ms;
}
void SetClock(DWORD ms) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_fakeMs = ms;
}
std::vector<DWORD> TakeSleeps() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  std::vector<DWORD> out;
  // The swap hands back the recorded sleeps and leaves the list empty for the next batch.
  out.swap(g_sleeps);
  return out;
}
void SetTimerMinPeriod(UINT ms) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_minPeriod = ms;
}

}  // namespace testing_hooks

DWORD timeGetTime() {
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // Only the fake clock is read under the lock; the real clock needs none.
    if (g_fake) return (DWORD)g_fakeMs;
  }
  return (DWORD)RealMs();
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD ms) {
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_fake) {
      // A fake sleep returns at once after moving time forward, so a timed loop runs in a test
      // without waiting; Sleep(0) is recorded too.
      g_sleeps.push_back(ms);
      g_fakeMs += ms;
      return;
    }
  }
  // Sleep(0) gives up the rest of the time slice instead of sleeping.
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

BOOL QueryPerformanceCounter(LONGLONG* counter) {
  if (!counter) return FALSE;
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_fake) {
      *counter = (LONGLONG)g_fakeMs * 1000;
      return TRUE;
    }
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  *counter = (LONGLONG)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LONGLONG* freq) {
  if (!freq) return FALSE;
  *freq = 1000000;
  return TRUE;
}

UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  std::lock_guard<std::mutex> lock(g_clockMutex);
  caps->wPeriodMin = g_minPeriod;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}

namespace {
std::atomic<int> g_beginPeriodCalls{0};
std::atomic<int> g_endPeriodCalls{0};
}  // namespace

UINT timeBeginPeriod(UINT) {
  // No timer resolution changes; the calls are only counted for tests.
  ++g_beginPeriodCalls;
  return TIMERR_NOERROR;
}
UINT timeEndPeriod(UINT) {
  ++g_endPeriodCalls;
  return TIMERR_NOERROR;
}

namespace testing_hooks {
TimerPeriodCalls TakeTimerPeriodCalls() {
  // exchange returns each count and resets it to 0, so every take reports the calls since the
  // previous one.
  return TimerPeriodCalls{g_beginPeriodCalls.exchange(0), g_endPeriodCalls.exchange(0)};
}
}  // namespace testing_hooks

char* _strdate(char* buf) {
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  // The limit of 9 is eight characters and the terminator; % 100 keeps every field at two digits,
  // tm_mon counts from 0, and tm_year keeps only its last two digits.
  snprintf(buf, 9, "%02u/%02u/%02u", (unsigned)(lt.tm_mon + 1) % 100u, (unsigned)lt.tm_mday % 100u,
           (unsigned)lt.tm_year % 100u);
  return buf;
}

char* _strtime(char* buf) {
  time_t now = time(nullptr);
  struct tm lt;
  localtime_r(&now, &lt);
  snprintf(buf, 9, "%02u:%02u:%02u", (unsigned)lt.tm_hour % 100u, (unsigned)lt.tm_min % 100u,
           (unsigned)lt.tm_sec % 100u);
  return buf;
}

// GCC's atomic builtins return the new value, as the Interlocked calls do.
long InterlockedIncrement(volatile long* v) { return __atomic_add_fetch(v, 1, __ATOMIC_SEQ_CST); }
long InterlockedDecrement(volatile long* v) { return __atomic_sub_fetch(v, 1, __ATOMIC_SEQ_CST); }
