/*
 * Records the instance GUIDs of attached DirectInput joysticks in static slots, filled once when
 * an enumerator is built. AddUser builds the shared enumerator on the first call and ReleaseUser
 * deletes it on the last. The enumerator holds a CDirectInput device reference for its whole life,
 * so the DirectInput interfaces exist while it enumerates.
 */
#include "engine/foundation/CDIJoyStickEnum.h"

#include "engine/foundation/CDirectInput.h"

#include <cstring>

CDIJoyStickEnum::Entry CDIJoyStickEnum::s_aEntry[kMaxEntries];
int CDIJoyStickEnum::s_nCount = 0;
CDIJoyStickEnum* CDIJoyStickEnum::s_pShared = nullptr;
int CDIJoyStickEnum::s_nUsers = 0;

CDIJoyStickEnum::CDIJoyStickEnum() : m_bEnumerated(false) {
  // Each new enumerator starts from empty slots, so joysticks unplugged since an earlier
  // enumerator are forgotten.
  std::memset(s_aEntry, 0, sizeof(s_aEntry));
  s_nCount = 0;
  CDirectInput::AddDeviceRef();
  CDirectInput* di = CDirectInput::GetShared();
  if (di != nullptr && di->GetDirectInput5() != nullptr) {
    di->GetDirectInput5()->EnumDevices(DIDEVTYPE_JOYSTICK, &CDIJoyStickEnum::EnumProc, this,
                                       DIEDFL_ATTACHEDONLY);
    m_bEnumerated = true;
  }
}

CDIJoyStickEnum::~CDIJoyStickEnum() { CDirectInput::ReleaseDeviceRef(); }

BOOL CDIJoyStickEnum::EnumProc(LPCDIDEVICEINSTANCEA instance, LPVOID) {
  // Past 16 devices the rest are not recorded, and entry n stays the n-th device reported.
  if (s_nCount >= kMaxEntries) return DIENUM_STOP;
  s_aEntry[s_nCount].guid = instance->guidInstance;
  s_aEntry[s_nCount].present = true;
  ++s_nCount;
  return DIENUM_CONTINUE;
}

const GUID* CDIJoyStickEnum::GetEntry(int n) {
  if (n < 0 || n >= kMaxEntries || !s_aEntry[n].present) return nullptr;
  return &s_aEntry[n].guid;
}

void CDIJoyStickEnum::AddUser() {
  if (s_nUsers++ == 0) s_pShared = new CDIJoyStickEnum();
}

void CDIJoyStickEnum::ReleaseUser() {
  if (s_nUsers <= 0) return;
  if (--s_nUsers == 0) {
    delete s_pShared;
    s_pShared = nullptr;
  }
}
