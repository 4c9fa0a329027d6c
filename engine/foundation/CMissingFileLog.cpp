#include "engine/foundation/CMissingFileLog.h"

#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/FilePath.h"

#include <set>

namespace {

// Loads run on the main thread and the streaming threads alike; each has its own holds.
thread_local CMissingFileLog::Hold* t_pTop = nullptr;

// Function statics, so that a load during static start-up finds them made.
std::set<std::string>& ReportedSet() {
  static std::set<std::string> s_Reported;
  return s_Reported;
}

CCriticalSection& ReportedLock() {
  static CCriticalSection s_Lock;
  return s_Lock;
}

// Files are found whatever the case of their names, so one file has one key however spelt.
std::string FileKey(const std::string& name) {
  std::string key = MakeFullPath(name);
  ToLower(key);
  return key;
}

}  // namespace

CMissingFileLog::Hold::Hold(const std::string& name)
    : m_strName(name), m_pOuter(t_pTop), m_bMissing(false), m_bHeld(true) {
  t_pTop = this;
}

CMissingFileLog::Hold::~Hold() { End(); }

bool CMissingFileLog::Hold::End() {
  if (m_bHeld) {
    m_bHeld = false;
    // Holds end in the reverse order of their making; a stray order still unlinks this one.
    if (t_pTop == this) {
      t_pTop = m_pOuter;
    } else {
      for (Hold* h = t_pTop; h; h = h->m_pOuter) {
        if (h->m_pOuter != this) continue;
        h->m_pOuter = m_pOuter;
        break;
      }
    }
  }
  return m_bMissing;
}

CMissingFileLog::Hold* CMissingFileLog::FindHold(const std::string& key) {
  for (Hold* h = t_pTop; h; h = h->m_pOuter)
    if (!h->m_strName.empty() && FileKey(h->m_strName) == key) return h;
  return nullptr;
}

bool CMissingFileLog::Report(const std::string& name) {
  if (name.empty()) return true;
  const std::string key = FileKey(name);
  if (Hold* h = FindHold(key)) {
    h->m_bMissing = true;
    return false;
  }
  CCriticalSection::Lock lock(ReportedLock());
  return ReportedSet().insert(key).second;
}

void CMissingFileLog::Tell(const std::string& name) {
  if (name.empty()) return;
  if (Hold* h = FindHold(FileKey(name))) h->m_bMissing = true;
}

bool CMissingFileLog::IsReported(const std::string& name) {
  if (name.empty()) return false;
  const std::string key = FileKey(name);
  CCriticalSection::Lock lock(ReportedLock());
  return ReportedSet().count(key) != 0;
}

void CMissingFileLog::Reset() {
  CCriticalSection::Lock lock(ReportedLock());
  ReportedSet().clear();
}
