#pragma once

#include "platform/kernel.h"

#include <string>

// A mutex named across processes, held until Release (or the process ends).
class CNamedMutex {
 public:
  CNamedMutex();
  virtual ~CNamedMutex();
  // 0 made and owned; 1 another holder has the name (the handle is kept, not owned).
  // Any other failure also answers 0.
  int Create(const std::string& name);
  void Release();

 private:
  HANDLE m_hMutex;
};
