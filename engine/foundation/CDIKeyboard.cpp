/*
 * Reads the system keyboard through a DirectInput device made from the shared CDirectInput holder,
 * keeping a current and a previous key state in the CKeyInput base. Each frame GetKeyState flips
 * the two states and fills the current one. IsPressed and IsJustPressed then test the high bit of
 * a key's byte. The window hook re-acquires the device when the application is activated again,
 * because a foreground device loses its acquisition in the background.
 */
#include "engine/foundation/CDIKeyboard.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CDirectInput.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <cstring>

CDIKeyboard::CDIKeyboard() : m_lpDevice(nullptr), m_bAcquired(false) {
  CDirectInput::AddDeviceRef();
  CDirectInput* di = CDirectInput::GetShared();
  if (di == nullptr || di->GetDirectInput() == nullptr)
    ErrorLog.Out("%s", "CDirectInput ICDirectInput initialize error?");
  InitDevice();
}

CDIKeyboard::~CDIKeyboard() {
  ReleaseDevice();
  CDirectInput::ReleaseDeviceRef();
}

int CDIKeyboard::InitDevice() {
  // Releasing first lets a repeated InitDevice drop the old device and hook before it makes a new
  // one.
  ReleaseDevice();
  m_nIndex = 0;
  ClearBoth();
  CDirectInput* di = CDirectInput::GetShared();
  IDirectInput* lpDI = di != nullptr ? di->GetDirectInput() : nullptr;
  // Without the interface the constructor has logged why; the keyboard reads no keys.
  if (lpDI == nullptr) return 7;
  if (FAILED(lpDI->CreateDevice(GUID_SysKeyboard, &m_lpDevice, nullptr))) {
    m_lpDevice = nullptr;
    ErrorLog.Out("%s", SJ("DirectInputの初期化CreateDeviceに失敗"));
    return 7;
  }
  if (FAILED(m_lpDevice->SetDataFormat(&c_dfDIKeyboard))) {
    m_lpDevice->Release();
    m_lpDevice = nullptr;
    ErrorLog.Out("%s", SJ("DirectInputの初期化SetDataFormatに失敗"));
    return 8;
  }
  if (FAILED(m_lpDevice->SetCooperativeLevel(GetAppHWnd(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    m_lpDevice->Release();
    m_lpDevice = nullptr;
    ErrorLog.Out("%s", SJ("DirectInputの初期化SetCooperativeLevelに失敗"));
    return 9;
  }
  m_bAcquired = false;
  // The hook is added before Acquire. If this first Acquire fails, for example while the window is
  // not in the foreground, a later activation message can still acquire the device.
  AddWindowHook(this);
  m_bAcquired = SUCCEEDED(m_lpDevice->Acquire());
  return 0;
}

int CDIKeyboard::ReleaseDevice() {
  RemoveWindowHook(this);
  if (m_lpDevice != nullptr) {
    m_lpDevice->Unacquire();
    m_lpDevice->Release();
    m_lpDevice = nullptr;
  }
  m_bAcquired = false;
  return 0;
}

int CDIKeyboard::GetKeyState() {
  if (m_lpDevice == nullptr) return 1;
  // Flipping before the read leaves last frame's state in Previous, which IsJustPressed needs to
  // see the edge.
  Flip();
  bool ok = true;
  if (!m_bAcquired) {
    ok = SUCCEEDED(m_lpDevice->Acquire());
    if (ok) m_bAcquired = true;
  }
  if (ok) {
    // A device that keeps answering "input lost" even right after a successful Acquire
    // would hold the frame forever; give up after a few tries and report no keys.
    for (int attempt = 0;; ++attempt) {
      HRESULT hr = m_lpDevice->GetDeviceState(kKeyCount, Current());
      if (SUCCEEDED(hr)) return 0;
      if (hr != DIERR_INPUTLOST || attempt >= kMaxReacquire || FAILED(m_lpDevice->Acquire())) break;
    }
  }
  // On any failure the current state is zeroed, so every key reads as released this frame, and the
  // next poll tries Acquire again.
  m_bAcquired = false;
  std::memset(Current(), 0, kKeyCount);
  return 1;
}

int CDIKeyboard::IsPressed(int key) {
  if (!IsValidKey(key)) return 0;
  // DirectInput sets the high bit of a key's byte while the key is down.
  return (Current()[key] & 0x80) != 0;
}

int CDIKeyboard::IsJustPressed(int key) {
  if (!IsValidKey(key)) return 0;
  return (Current()[key] & 0x80) != 0 && (Previous()[key] & 0x80) == 0;
}

LRESULT CDIKeyboard::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  // A nonzero wParam means the application is being activated; other messages change nothing.
  if (uMsg == WM_ACTIVATEAPP && wParam != 0 && !m_bAcquired && m_lpDevice != nullptr)
    m_bAcquired = SUCCEEDED(m_lpDevice->Acquire());
  return 0;
}
