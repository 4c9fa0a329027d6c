#pragma once

#include "engine/foundation/CNamedMutex.h"

#include <string>

// Keeps a second copy of the program from running: the first copy holds a mutex named after
// its module path for its whole life; a later copy of the same path asks it to come to the
// front and learns that it is not the first.
class CSingleInstanceGuard : public CNamedMutex {
 public:
  CSingleInstanceGuard();
  bool IsFirstInstance() const { return m_bFirstInstance; }
  // The module path with every "\" replaced by "+" (bytewise, case kept).
  static std::string MakeMutexName(const std::string& modulePath);
  // The whole path of the program, however long.
  static std::string GetModulePath();

 private:
  bool m_bFirstInstance;
};
