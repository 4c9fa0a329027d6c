#pragma once

#include "platform/kernel.h"

// The one lock type of the engine; re-entrant for the owning thread.
class CCriticalSection {
 public:
  CCriticalSection() { InitializeCriticalSection(&m_cs); }
  virtual ~CCriticalSection() { DeleteCriticalSection(&m_cs); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Enter() { EnterCriticalSection(&m_cs); }
  void Leave() { LeaveCriticalSection(&m_cs); }

  // Scoped Enter/Leave, so that every path leaves.
  class Lock {
   public:
    explicit Lock(CCriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~Lock() { m_cs.Leave(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    CCriticalSection& m_cs;
  };

 private:
  CRITICAL_SECTION m_cs;
};
