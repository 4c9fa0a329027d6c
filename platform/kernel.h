// Kernel-shaped services: handles, critical sections, events, threads, time and sleep.
#pragma once

#include "platform/win32types.h"

#include <atomic>

// Every HANDLE made by the layer points at one of these; CloseHandle drops a reference.
struct KernelObject {
  std::atomic<int> refs{1};
  virtual ~KernelObject();
  // Blocks until signalled or the timeout in ms passes; true when signalled.
  virtual bool Wait(DWORD ms);
};

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

BOOL CloseHandle(HANDLE h);
HANDLE DuplicateKernelHandle(HANDLE h);  // adds a reference
DWORD WaitForSingleObject(HANDLE h, DWORD ms);

// Critical sections: re-entrant for the owning thread.
struct CRITICAL_SECTION {
  void* impl;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);

// Events.
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE h);
BOOL ResetEvent(HANDLE h);

// Threads. The handle is signalled when the thread's function has returned.
typedef unsigned (*BeginThreadFn)(void*);
uintptr_t _beginthreadex(void* security, unsigned stackSize, BeginThreadFn start, void* arg,
                         unsigned initFlag, unsigned* threadId);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
BOOL GetExitCodeThread(HANDLE h, DWORD* code);
#define STILL_ACTIVE 259u

// Time. Both clocks read the layer's time source, which tests can replace.
DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);
BOOL QueryPerformanceCounter(LONGLONG* counter);
BOOL QueryPerformanceFrequency(LONGLONG* freq);

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
#define TIMERR_NOERROR 0u
#define TIMERR_NOCANDO 97u
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// Local time as the runtime's _strdate ("MM/DD/YY") and _strtime ("HH:MM:SS"); buffers of at least 9 bytes.
char* _strdate(char* buf);
char* _strtime(char* buf);

long InterlockedIncrement(volatile long* v);
long InterlockedDecrement(volatile long* v);
