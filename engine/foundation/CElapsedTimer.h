#pragma once

#include "platform/win32types.h"

// Millisecond stopwatch on the process-wide time source.
class CElapsedTimer {
 public:
  CElapsedTimer() { Reset(); }
  virtual ~CElapsedTimer() = default;

  void Reset();
  DWORD GetElapsed() const;

 private:
  DWORD m_dwStart = 0;
};
