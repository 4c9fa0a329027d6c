/*
 * Wraps one named mutex handle: Create lets go of any earlier handle before asking for the name,
 * and Release gives up ownership and closes the handle.
 */
#include "engine/foundation/CNamedMutex.h"

#include "platform/lasterror.h"
#include "platform/mutex.h"

CNamedMutex::CNamedMutex() : m_hMutex(nullptr) {}

CNamedMutex::~CNamedMutex() { Release(); }

int CNamedMutex::Create(const std::string& name) {
  Release();
  m_hMutex = CreateMutexA(nullptr, TRUE, name.c_str());
  return m_hMutex && GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
}

void CNamedMutex::Release() {
  if (!m_hMutex) return;
  ReleaseMutex(m_hMutex);
  CloseHandle(m_hMutex);
  m_hMutex = nullptr;
}
