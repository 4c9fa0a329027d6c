/*
 * Wraps one registry key handle: Open either opens the key for reading or creates it with full
 * access, and reads and writes answer 1 while no key is open.
 */
#include "game/app/CRegistry.h"

CRegistry::CRegistry() : m_hKey(nullptr) {}

CRegistry::~CRegistry() { Close(); }

int CRegistry::Open(HKEY root, const std::string& path, bool create) {
  // Closing first stops a second Open from leaking the handle it replaces.
  Close();
  HKEY key = nullptr;
  LSTATUS r = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr)
                     : RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key);
  if (r != ERROR_SUCCESS) return 1;
  m_hKey = key;
  return 0;
}

void CRegistry::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

int CRegistry::ReadDWORD(const char* name, DWORD* value) {
  if (!m_hKey) return 1;
  DWORD type = 0, v = 0, size = sizeof(v);
  // Data longer than four bytes makes the query fail, which also answers 1.
  if (RegQueryValueExA(m_hKey, name, nullptr, &type, (BYTE*)&v, &size) != ERROR_SUCCESS) return 1;
  // A value of another type, such as a string, counts as absent and leaves *value untouched.
  if (type != REG_DWORD || size != sizeof(v)) return 1;
  *value = v;
  return 0;
}

int CRegistry::WriteDWORD(const char* name, DWORD value) {
  if (!m_hKey) return 1;
  return RegSetValueExA(m_hKey, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value)) == ERROR_SUCCESS ? 0 : 1;
}
