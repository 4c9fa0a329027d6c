#pragma once

#include "platform/dinput.h"

// The DirectInput joysticks attached at the time the enumerator was made, in enumeration
// order, up to 16. One enumerator is shared by every CDIJoyStick.
class CDIJoyStickEnum {
 public:
  static constexpr int kMaxEntries = 16;

  CDIJoyStickEnum();
  virtual ~CDIJoyStickEnum();

  bool IsEnumerated() const { return m_bEnumerated; }
  static int GetCount() { return s_nCount; }
  // The instance GUID of entry n, or null when the entry is not present.
  static const GUID* GetEntry(int n);

  // The shared enumerator, made by the first user and deleted by the last.
  static void AddUser();
  static void ReleaseUser();
  static CDIJoyStickEnum* GetShared() { return s_pShared; }

 private:
  static BOOL EnumProc(LPCDIDEVICEINSTANCEA instance, LPVOID ref);

  bool m_bEnumerated;

  struct Entry {
    GUID guid;
    bool present;
  };
  static Entry s_aEntry[kMaxEntries];
  static int s_nCount;
  static CDIJoyStickEnum* s_pShared;
  static int s_nUsers;
};
