/*
 * Reads one DirectInput joystick into a key array: four direction keys from the X and Y axes, then
 * one key per button. InitDI opens the device chosen by m_nType and sets its data format,
 * cooperative level and axis thresholds. GetKeyState calls InitDI again while the stick is not
 * ready, so a changed selection or button count, both of which release the device, takes effect on
 * the next read. The window hook returns 1 for keyboard messages and acquires the device again
 * when the application is activated.
 */
#include "engine/foundation/CDIJoyStick.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CDIJoyStickEnum.h"
#include "engine/foundation/CDirectInput.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <cstring>

CDIJoyStick::CDIJoyStick(int type, int buttonCount)
    : m_bReady(false),
      m_nButton(ClampButtonCount(buttonCount)),
      m_nXLow(0),
      m_nXHigh(0),
      m_nYLow(0),
      m_nYHigh(0),
      m_nType(type),
      m_lpDevice(nullptr),
      m_bAcquired(false),
      m_nLoggedStep(0) {
  std::memset(&m_DeviceInfo, 0, sizeof(m_DeviceInfo));
  std::memset(&m_DeviceCaps, 0, sizeof(m_DeviceCaps));
  CDirectInput::AddDeviceRef();
  CDIJoyStickEnum::AddUser();
  AddWindowHook(this);
  InitDI();
}

CDIJoyStick::~CDIJoyStick() {
  ReleaseDevice();
  RemoveWindowHook(this);
  CDIJoyStickEnum::ReleaseUser();
  CDirectInput::ReleaseDeviceRef();
}

// Repeats of the same step are not logged; m_nLoggedStep is reset to 0 after a successful start or
// a new selection.
void CDIJoyStick::LogOnce(int step, const char* message) {
  if (m_nLoggedStep == step) return;
  m_nLoggedStep = step;
  ErrorLog.Out("%s", message);
}

int CDIJoyStick::InitDI() {
  ReleaseDevice();
  if (m_nType == kTypeNone) return 2;
  m_nIndex = 0;
  ClearKeyState();
  CDIJoyStickEnum* joyEnum = CDIJoyStickEnum::GetShared();
  if (joyEnum == nullptr || !joyEnum->IsEnumerated() || CDIJoyStickEnum::GetCount() == 0) {
    LogOnce(2, SJ("CDIJoyStick::Init ジョイスティックがない？"));
    return 2;
  }
  CDirectInput* di = CDirectInput::GetShared();
  IDirectInput* lpDI = di != nullptr ? di->GetDirectInput5() : nullptr;
  if (lpDI == nullptr) return 2;
  // The selection is an index into the enumerated joysticks, counted from kTypeDIFirst.
  const GUID* guid = CDIJoyStickEnum::GetEntry(m_nType - kTypeDIFirst);
  if (guid == nullptr) {
    ErrorLog.Out(SJ("CDIJoyStick::InitDI JoyStickNumber %d は存在しません"), m_nType - 2);
    // An unknown selection becomes none, so later reads stop retrying and return at once.
    m_nType = kTypeNone;
    return 2;
  }
  IDirectInputDevice* first = nullptr;
  if (FAILED(lpDI->CreateDevice(*guid, &first, nullptr)) || first == nullptr) {
    LogOnce(5, "CDIJoyStick::InitDI CreateDeviceError");
    return 2;
  }
  void* second = nullptr;
  HRESULT hr = first->QueryInterface(IID_IDirectInputDevice2A, &second);
  // The first interface is released once the query is done; the queried interface holds its own
  // reference.
  first->Release();
  if (FAILED(hr) || second == nullptr) {
    LogOnce(6, SJ("CDIJoyStick::InitDI IID_IDirectInputDevice2がQueryできない"));
    return 2;
  }
  m_lpDevice = static_cast<IDirectInputDevice2*>(second);
  m_DeviceInfo.dwSize = sizeof(m_DeviceInfo);
  m_lpDevice->GetDeviceInfo(&m_DeviceInfo);
  m_DeviceCaps.dwSize = sizeof(m_DeviceCaps);
  m_lpDevice->GetCapabilities(&m_DeviceCaps);
  if (FAILED(m_lpDevice->SetDataFormat(&c_dfDIJoystick))) {
    ReleaseDevice();
    LogOnce(8, SJ("DirectInputJoystickの初期化SetDataFormatに失敗"));
    return 2;
  }
  if (FAILED(m_lpDevice->SetCooperativeLevel(GetAppHWnd(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    ReleaseDevice();
    LogOnce(9, SJ("DirectInputJoystickの初期化SetCooperativeLevelに失敗"));
    return 2;
  }
  DIPROPRANGE range;
  std::memset(&range, 0, sizeof(range));
  range.diph.dwSize = sizeof(range);
  range.diph.dwHeaderSize = sizeof(range.diph);
  range.diph.dwHow = DIPH_BYOFFSET;
  range.diph.dwObj = DIJOFS_X;
  m_lpDevice->GetProperty(DIPROP_RANGE, &range.diph);
  // Thresholds sit at one third and two thirds of the axis range. Example: 0..65535 gives 21845
  // and 43690.
  m_nXLow = (range.lMax + 2 * range.lMin) / 3;
  m_nXHigh = (range.lMin + 2 * range.lMax) / 3;
  // Zeroed so that a failed query for Y yields 0 rather than X's range.
  range.lMin = range.lMax = 0;
  range.diph.dwObj = DIJOFS_Y;
  m_lpDevice->GetProperty(DIPROP_RANGE, &range.diph);
  m_nYLow = (range.lMax + 2 * range.lMin) / 3;
  m_nYHigh = (range.lMin + 2 * range.lMax) / 3;
  m_bReady = true;
  m_nLoggedStep = 0;
  // A failed acquire does not fail the start: reads return 1 until the hook or an input-lost retry
  // acquires the device.
  m_bAcquired = SUCCEEDED(m_lpDevice->Acquire());
  return 0;
}

void CDIJoyStick::ReleaseDevice() {
  if (m_lpDevice != nullptr) {
    m_lpDevice->Unacquire();
    m_lpDevice->Release();
  }
  m_bReady = false;
  m_bAcquired = false;
  m_lpDevice = nullptr;
}

int CDIJoyStick::GetKeyState() {
  if (!m_bReady) {
    InitDI();
    if (!m_bReady) return 1;
  }
  // The flip comes first, so the zeroed state on failure is written into the buffer returned by
  // Current.
  Flip();
  BYTE* key = Current();
  if (!m_bAcquired) {
    std::memset(key, 0, kKeyCount);
    return 1;
  }
  DIJOYSTATE state;
  m_lpDevice->Poll();
  HRESULT hr = m_lpDevice->GetDeviceState(sizeof(state), &state);
  // Lost input is acquired again once and read once more; if the acquire fails, the read counts as
  // not acquired.
  if (hr == DIERR_INPUTLOST) {
    if (SUCCEEDED(m_lpDevice->Acquire())) {
      m_lpDevice->Poll();
      hr = m_lpDevice->GetDeviceState(sizeof(state), &state);
    } else {
      hr = DIERR_NOTACQUIRED;
    }
  }
  if (FAILED(hr)) {
    m_bAcquired = false;
    std::memset(key, 0, kKeyCount);
    return 1;
  }
  // Keys 0 and 1 are Y below the low and above the high threshold; keys 2 and 3 do the same for X.
  key[0] = state.lY < m_nYLow;
  key[1] = state.lY > m_nYHigh;
  key[2] = state.lX < m_nXLow;
  key[3] = state.lX > m_nXHigh;
  // Each button key holds bit 0x80 of its state byte, so a pressed button reads as 0x80, not 1.
  for (int i = 0; i < m_nButton; ++i) key[4 + i] = state.rgbButtons[i] & 0x80;
  return 0;
}

void CDIJoyStick::SetButtonCount(int count) {
  m_nButton = ClampButtonCount(count);
  // Releasing the device makes the next GetKeyState start it again with the new count.
  ReleaseDevice();
}

int CDIJoyStick::GetButtonCount() { return m_nButton; }

void CDIJoyStick::SetDeviceSelect(int type) {
  m_nType = type;
  m_nLoggedStep = 0;
  ReleaseDevice();
}

bool CDIJoyStick::IsReady() { return m_bReady; }

LRESULT CDIJoyStick::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST) return 1;
  // Only an activation (non-zero wParam) acquires, and only while a device exists but is not
  // acquired.
  if (uMsg == WM_ACTIVATEAPP && wParam != 0 && m_lpDevice != nullptr && !m_bAcquired)
    m_bAcquired = SUCCEEDED(m_lpDevice->Acquire());
  return 0;
}
