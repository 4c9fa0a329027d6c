/*
 * Creates the two DirectInput interfaces that the device classes use. It tries COM first and,
 * failing that, calls DirectInputCreateA from dinput.dll loaded at run time. A static count keeps
 * one shared holder alive while any keyboard, joystick or enumerator holds a reference. The
 * library handle is static as well and is freed when the holder is destroyed.
 */
#include "engine/foundation/CDirectInput.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/ComInitialize.h"
#include "platform/sjis.h"

HMODULE CDirectInput::s_hDInputDll = nullptr;
CDirectInput* CDirectInput::s_pShared = nullptr;
bool CDirectInput::s_bOwner = false;
int CDirectInput::s_nDeviceCount = 0;

CDirectInput::CDirectInput() : m_lpDirectInput(nullptr), m_lpDirectInput5(nullptr) {
  // Create checks this flag, so a failed COM start leaves both interfaces null, with one log line
  // for each.
  m_bComInit = ComInitialize() == 0;
  Init();
}

CDirectInput::~CDirectInput() {
  Release();
  ComUninitialize();
  if (s_hDInputDll != nullptr) {
    DirectInputFreeLibrary(s_hDInputDll);
    s_hDInputDll = nullptr;
  }
}

int CDirectInput::Init() {
  // Releasing first keeps a repeated Init from leaking the interfaces it replaces.
  Release();
  Create(&m_lpDirectInput, DIRECTINPUT_VERSION_0300);
  Create(&m_lpDirectInput5, DIRECTINPUT_VERSION_0500);
  return 0;
}

int CDirectInput::Create(IDirectInput** out, DWORD version) {
  *out = nullptr;
  if (!m_bComInit) {
    ErrorLog.Out("%s", SJ("DirectInput::CoInitializeに失敗。OLE動作不良？"));
    return 1;
  }
  void* created = nullptr;
  if (SUCCEEDED(DirectInputCoCreate(CLSID_DirectInput, IID_IDirectInputA, &created))) {
    *out = static_cast<IDirectInput*>(created);
    if (*out == nullptr) {
      ErrorLog.Out("%s", SJ("DirectInputInterfaceが得られない"));
      return 2;
    }
    if (FAILED((*out)->Initialize(GetStartupInstance(), version))) {
      // An interface that never initialised is of no use to anyone.
      (*out)->Release();
      *out = nullptr;
      ErrorLog.Out("%s", SJ("DirectInputが初期化できない"));
      return 3;
    }
    return 0;
  }
  // The library is loaded only once and kept for later Create calls until the destructor frees it.
  if (s_hDInputDll == nullptr) {
    s_hDInputDll = DirectInputLoadLibrary("dinput.dll");
    if (s_hDInputDll == nullptr) {
      ErrorLog.Out("%s", SJ("DirectInputのLoadLibraryに失敗"));
      return 4;
    }
  }
  auto create = reinterpret_cast<DirectInputCreateAProc>(
      DirectInputGetProcAddress(s_hDInputDll, "DirectInputCreateA"));
  if (create == nullptr) {
    ErrorLog.Out("%s", SJ("DirectInputでGetProcAddressに失敗"));
    return 5;
  }
  if (FAILED(create(GetStartupInstance(), version, out, nullptr))) {
    *out = nullptr;
    ErrorLog.Out("%s", SJ("DirectInput::DirectInputCreateに失敗"));
    return 6;
  }
  return 0;
}

int CDirectInput::Release() {
  if (m_lpDirectInput != nullptr) {
    m_lpDirectInput->Release();
    m_lpDirectInput = nullptr;
  }
  if (m_lpDirectInput5 != nullptr) {
    m_lpDirectInput5->Release();
    m_lpDirectInput5 = nullptr;
  }
  return 0;
}

void CDirectInput::AddDeviceRef() {
  // Only the step from 0 to 1 makes a holder; every later reference just counts.
  if (s_nDeviceCount++ == 0) {
    CDirectInput* fresh = new CDirectInput();
    if (s_bOwner) delete s_pShared;
    s_pShared = fresh;
    s_bOwner = true;
  }
}

void CDirectInput::ReleaseDeviceRef() {
  if (s_nDeviceCount <= 0) return;
  // Only the step from 1 to 0 deletes the holder. The guard above ignores releases at zero, so the
  // count never goes below zero.
  if (--s_nDeviceCount == 0) {
    if (s_bOwner) delete s_pShared;
    s_pShared = nullptr;
    s_bOwner = false;
  }
}

CDirectInput* CDirectInput::GetShared() { return s_pShared; }

int CDirectInput::GetDeviceCount() { return s_nDeviceCount; }
