/*
 * Decides at construction whether this process is the first copy of its module path; a later copy
 * hands the path to an activator so the running copy can come forward.
 */
#include "engine/foundation/CSingleInstanceGuard.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CInstanceActivator.h"
#include "platform/lasterror.h"
#include "platform/process.h"

#include <vector>

// Kernel object names treat a backslash as a namespace separator, so C:\Game\a.exe becomes
// C:+Game+a.exe.
std::string CSingleInstanceGuard::MakeMutexName(const std::string& modulePath) {
  std::string name = modulePath;
  for (char& c : name)
    if (c == '\\') c = '+';
  return name;
}

std::string CSingleInstanceGuard::GetModulePath() {
  // Not cut at 260 characters: two long paths that share their beginning stay apart.
  std::vector<char> buf(260);
  for (;;) {
    DWORD n = GetModuleFileNameA(GetStartupInstance(), buf.data(), (DWORD)buf.size());
    // A result equal to the buffer size means the path was cut, so the buffer doubles and the call
    // repeats: a 300-character path fills 260 and then fits in 520.
    if (n < buf.size()) return std::string(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

CSingleInstanceGuard::CSingleInstanceGuard() : m_bFirstInstance(false) {
  const std::string path = GetModulePath();
  if (Create(MakeMutexName(path)) == 0) {
    m_bFirstInstance = true;
    return;
  }
  CInstanceActivator activator;
  activator.Activate(path.c_str());
  m_bFirstInstance = false;
}
