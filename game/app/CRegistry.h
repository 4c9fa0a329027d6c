#pragma once

#include "platform/registry.h"

#include <string>

// One open registry key; closed when the object goes.
class CRegistry {
 public:
  CRegistry();
  ~CRegistry();
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  // Opens the key under root, making it when create is set; 0 success, 1 failure.
  int Open(HKEY root, const std::string& path, bool create);
  void Close();
  bool IsOpen() const { return m_hKey != nullptr; }
  // 0 success; 1 no key, no such value or not a DWORD (value untouched).
  int ReadDWORD(const char* name, DWORD* value);
  int WriteDWORD(const char* name, DWORD value);

 private:
  HKEY m_hKey;
};
