/*
 * Offers a DirectInput-style COM surface over the input_sdl layer. A factory object lists and
 * creates devices for the system keyboard and for attached joysticks, and each device reads its
 * state through input_sdl. Factories come from DirectInputCoCreate (the caller must still call
 * Initialize), from DirectInputCreateA (initialized at once), or from DirectInputCreateA looked up
 * after DirectInputLoadLibrary. A device needs SetDataFormat before Acquire, refuses format and
 * cooperative-level changes while acquired, and answers GetDeviceState only while acquired.
 * Process-wide atomics hold library references, live-object counts and pending forced losses,
 * which testing_hooks sets and reads.
 */
#include "platform/dinput.h"

#include "platform/input_sdl.h"
#include "platform/testing_input.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <strings.h>

const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_Joystick = {0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInputA = {0x89521360, 0xAA8A, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInputDevice2A = {0x5944E682, 0xC92E, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID CLSID_DirectInput = {0x25E609E0, 0xB259, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID DIPROP_RANGE_GUID = {0x00000004, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// The device interface itself; QueryInterface for it answers the same object.
static const GUID IID_IDirectInputDeviceA = {0x5944E680, 0xC92E, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE)};

namespace {

// Switches that testing_hooks turn off to make creation through COM, or loading of the library,
// fail.
std::atomic<bool> g_comAvailable{true};
std::atomic<bool> g_libraryAvailable{true};
std::atomic<int> g_libraryRefs{0};
// The number of upcoming GetDeviceState calls, on any device, that report DIERR_INPUTLOST. Each
// call takes one.
std::atomic<int> g_forcedLost{0};
std::atomic<int> g_objectsAlive{0};
std::atomic<int> g_devicesAlive{0};
char g_libraryHandle;  // its address is the stand-in library's handle

// Joystick instance GUIDs carry SDL's instance id, so that a GUID names one attached device.
GUID JoystickGuid(int instanceId) {
  // Only Data1 and the first sizeof(int) bytes of Data4 differ from GUID_Joystick. The instance id
  // is copied in host byte order.
  GUID g = GUID_Joystick;
  g.Data1 = 0x4A4F5900;  // "JOY"
  std::memcpy(g.Data4, &instanceId, sizeof(instanceId));
  return g;
}

// Only Data1 to Data3 are compared, so any Data4 decodes to some id. CreateDevice therefore still
// checks that the id names an attached joystick.
bool JoystickIdFromGuid(const GUID& g, int* instanceId) {
  GUID probe = JoystickGuid(0);
  if (g.Data1 != probe.Data1 || g.Data2 != probe.Data2 || g.Data3 != probe.Data3) return false;
  std::memcpy(instanceId, g.Data4, sizeof(*instanceId));
  return true;
}

// Each device is created with one reference, owned by whoever receives it. The destructor is
// private, so only Release can delete the device.
class Device final : public IDirectInputDevice2 {
 public:
  // instanceId < 0: the system keyboard.
  explicit Device(int instanceId) : m_instanceId(instanceId) {
    ++g_devicesAlive;
    input_sdl::EnsureEventWatch();
  }

  // Both device interface IDs answer the same object and add a reference. On failure *out is left
  // null.
  HRESULT QueryInterface(REFIID iid, LPVOID* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IDirectInputDevice2A) && !(iid == IID_IDirectInputDeviceA)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectInputDevice2*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetCapabilities(DIDEVCAPS* caps) override {
    // The caller's dwSize is kept after the struct is cleared. A joystick that is no longer
    // attached reports DIERR_INPUTLOST.
    if (caps == nullptr || caps->dwSize < sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    DWORD size = caps->dwSize;
    std::memset(caps, 0, sizeof(DIDEVCAPS));
    caps->dwSize = size;
    caps->dwFlags = 1;  // attached
    if (IsKeyboard()) {
      caps->dwDevType = DIDEVTYPE_KEYBOARD;
      caps->dwButtons = 128;
      return DI_OK;
    }
    int axes = 0, buttons = 0;
    if (!input_sdl::JoystickInstanceCaps(m_instanceId, &axes, &buttons, nullptr)) return DIERR_INPUTLOST;
    caps->dwDevType = DIDEVTYPE_JOYSTICK;
    caps->dwAxes = (DWORD)axes;
    caps->dwButtons = (DWORD)buttons;
    return DI_OK;
  }

  // Only the X or Y axis, addressed by offset, is answered. Every joystick reports the same fixed
  // range.
  HRESULT GetProperty(const GUID* prop, DIPROPHEADER* header) override {
    if (prop != DIPROP_RANGE || header == nullptr || IsKeyboard()) return DIERR_UNSUPPORTED;
    if (header->dwSize < sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER))
      return DIERR_INVALIDPARAM;
    if (header->dwHow != DIPH_BYOFFSET || (header->dwObj != DIJOFS_X && header->dwObj != DIJOFS_Y))
      return DIERR_INVALIDPARAM;
    DIPROPRANGE* range = reinterpret_cast<DIPROPRANGE*>(header);
    range->lMin = DIJOY_RANGE_MIN;
    range->lMax = DIJOY_RANGE_MAX;
    return DI_OK;
  }

  // The focus-loss count is recorded so that GetDeviceState can detect a loss after this call.
  // DI_NOEFFECT is returned only when the device is already acquired and focus has not been lost
  // since. For example, if focus was lost and the device is acquired again, the result is DI_OK.
  HRESULT Acquire() override {
    if (m_format == nullptr) return DIERR_INVALIDPARAM;
    if ((m_coop & DISCL_FOREGROUND) && !input_sdl::HasFocus()) return DIERR_OTHERAPPHASPRIO;
    if (!IsKeyboard() && !input_sdl::JoystickInstanceCaps(m_instanceId, nullptr, nullptr, nullptr))
      return DIERR_INPUTLOST;
    bool was = m_acquired && !LostSinceAcquire();
    m_acquired = true;
    m_lossCount = input_sdl::FocusLossCount();
    return was ? DI_NOEFFECT : DI_OK;
  }

  HRESULT Unacquire() override {
    if (!m_acquired) return DI_NOEFFECT;
    m_acquired = false;
    return DI_OK;
  }

  // The checks run in a fixed order: arguments, forced loss, acquisition, foreground loss, then
  // the read. A forced loss is taken even from a device that is not acquired.
  HRESULT GetDeviceState(DWORD size, LPVOID data) override {
    if (data == nullptr || m_format == nullptr || size != m_format->dwDataSize) return DIERR_INVALIDPARAM;
    int forced = g_forcedLost.load();
    // The compare-exchange loop lets concurrent callers each take a distinct unit. With
    // g_forcedLost at 2, the first two calls fail and unacquire their devices, and the third reads
    // normally.
    while (forced > 0 && !g_forcedLost.compare_exchange_weak(forced, forced - 1)) {
    }
    if (forced > 0) {
      m_acquired = false;
      return DIERR_INPUTLOST;
    }
    if (!m_acquired) return DIERR_NOTACQUIRED;
    // A foreground device loses acquisition on any focus loss since Acquire, even if focus has
    // come back. The caller must call Acquire again.
    if ((m_coop & DISCL_FOREGROUND) && (LostSinceAcquire() || !input_sdl::HasFocus())) {
      m_acquired = false;
      return DIERR_INPUTLOST;
    }
    if (IsKeyboard()) {
      input_sdl::ReadKeyboard(static_cast<BYTE*>(data));
      return DI_OK;
    }
    input_sdl::JoystickSample sample;
    if (!input_sdl::ReadJoystickInstance(m_instanceId, &sample)) {
      m_acquired = false;
      return DIERR_INPUTLOST;
    }
    DIJOYSTATE* state = static_cast<DIJOYSTATE*>(data);
    std::memset(state, 0, sizeof(*state));
    // SDL axes are shifted by 32768 into the unsigned range, so a centred stick reads 32768. Axes
    // that are not reported are set to that centre, and every POV is reported as centred.
    state->lX = sample.axisX + 32768;
    state->lY = sample.axisY + 32768;
    state->lZ = state->lRx = state->lRy = state->lRz = 32768;
    for (DWORD& pov : state->rgdwPOV) pov = 0xFFFFFFFFu;
    // The state holds 32 buttons; further ones are not reported.
    for (int i = 0; i < 32 && i < sample.buttonCount && i < input_sdl::kMaxJoystickButtons; ++i)
      state->rgbButtons[i] = sample.buttons[i] ? 0x80 : 0;
    return DI_OK;
  }

  // Only the predefined format matching the device kind is accepted, compared by address. Its
  // dwDataSize is the exact size GetDeviceState demands: 256 bytes for the keyboard,
  // sizeof(DIJOYSTATE) for a joystick.
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    if (m_acquired) return DIERR_ACQUIRED;
    if (format != (IsKeyboard() ? &c_dfDIKeyboard : &c_dfDIJoystick)) return DIERR_INVALIDPARAM;
    m_format = format;
    return DI_OK;
  }

  // Exactly one of exclusive or nonexclusive, and exactly one of foreground or background, must be
  // set. The window is ignored.
  HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
    bool excl = flags & DISCL_EXCLUSIVE, nonexcl = flags & DISCL_NONEXCLUSIVE;
    bool fore = flags & DISCL_FOREGROUND, back = flags & DISCL_BACKGROUND;
    if (excl == nonexcl || fore == back) return DIERR_INVALIDPARAM;
    if (m_acquired) return DIERR_ACQUIRED;
    m_coop = flags;
    return DI_OK;
  }

  // The instance GUID for a joystick comes from JoystickGuid, so passing it back to CreateDevice
  // opens the same device.
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
    if (info == nullptr || info->dwSize < sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    std::memset(info, 0, sizeof(*info));
    info->dwSize = sizeof(*info);
    if (IsKeyboard()) {
      info->guidInstance = info->guidProduct = GUID_SysKeyboard;
      info->dwDevType = DIDEVTYPE_KEYBOARD;
      std::snprintf(info->tszInstanceName, MAX_PATH, "Keyboard");
      std::snprintf(info->tszProductName, MAX_PATH, "Keyboard");
      return DI_OK;
    }
    const char* name = "";
    if (!input_sdl::JoystickInstanceCaps(m_instanceId, nullptr, nullptr, &name)) return DIERR_INPUTLOST;
    info->guidInstance = info->guidProduct = JoystickGuid(m_instanceId);
    info->dwDevType = DIDEVTYPE_JOYSTICK;
    std::snprintf(info->tszInstanceName, MAX_PATH, "%s", name);
    std::snprintf(info->tszProductName, MAX_PATH, "%s", name);
    return DI_OK;
  }

  // No state is read here. The keyboard answers DI_NOEFFECT and a joystick answers DI_OK.
  HRESULT Poll() override {
    if (!m_acquired) return DIERR_NOTACQUIRED;
    return IsKeyboard() ? DI_NOEFFECT : DI_OK;
  }

 private:
  ~Device() override { --g_devicesAlive; }
  bool IsKeyboard() const { return m_instanceId < 0; }
  // Any focus loss since Acquire counts, including one that has already been followed by regaining
  // focus.
  bool LostSinceAcquire() const { return m_lossCount != input_sdl::FocusLossCount(); }

  ULONG m_refs = 1;
  int m_instanceId;
  const DIDATAFORMAT* m_format = nullptr;
  // The default is background mode, so Acquire and GetDeviceState do not depend on focus until
  // SetCooperativeLevel asks for foreground mode.
  DWORD m_coop = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool m_acquired = false;
  unsigned m_lossCount = 0;
};

// CreateDevice and EnumDevices refuse to work until Initialize has succeeded.
class DirectInput final : public IDirectInput {
 public:
  DirectInput() { ++g_objectsAlive; }

  HRESULT QueryInterface(REFIID iid, LPVOID* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IDirectInputA)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectInput*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Initialize(HINSTANCE, DWORD version) override {
    // Versions 0x0300 through 0x0800 inclusive are accepted. For example, 0x0500 passes and 0x0900
    // fails. Calling Initialize again just sets the flag again.
    if (version < 0x0300 || version > 0x0800) return DIERR_INVALIDPARAM;
    m_initialized = true;
    return DI_OK;
  }

  // Aggregation is refused. A joystick GUID must decode to an instance id and name a device that
  // is still attached.
  HRESULT CreateDevice(REFGUID guid, IDirectInputDevice** out, void* outer) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!m_initialized) return DIERR_NOTINITIALIZED;
    if (outer != nullptr) return DIERR_INVALIDPARAM;
    if (guid == GUID_SysKeyboard) {
      *out = new Device(-1);
      return DI_OK;
    }
    int id = -1;
    if (!JoystickIdFromGuid(guid, &id) || !input_sdl::JoystickInstanceCaps(id, nullptr, nullptr, nullptr))
      return DIERR_DEVICENOTREG;
    *out = new Device(id);
    return DI_OK;
  }

  // A devType of 0 lists everything. The keyboard comes first, so DIENUM_STOP from it returns
  // before any joystick is listed. Joysticks are walked by index and named by instance id, and one
  // with a negative id or unreadable caps is skipped. The flags argument is ignored.
  HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD) override {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    if (!m_initialized) return DIERR_NOTINITIALIZED;
    DIDEVICEINSTANCEA info;
    if (devType == 0 || devType == DIDEVTYPE_KEYBOARD) {
      std::memset(&info, 0, sizeof(info));
      info.dwSize = sizeof(info);
      info.guidInstance = info.guidProduct = GUID_SysKeyboard;
      info.dwDevType = DIDEVTYPE_KEYBOARD;
      std::snprintf(info.tszInstanceName, MAX_PATH, "Keyboard");
      std::snprintf(info.tszProductName, MAX_PATH, "Keyboard");
      if (callback(&info, ref) == DIENUM_STOP) return DI_OK;
    }
    if (devType == 0 || devType == DIDEVTYPE_JOYSTICK) {
      int count = input_sdl::JoystickCount();
      for (int i = 0; i < count; ++i) {
        const char* name = "";
        int id = input_sdl::JoystickInstanceId(i);
        if (id < 0 || !input_sdl::JoystickCaps(i, nullptr, nullptr, &name)) continue;
        std::memset(&info, 0, sizeof(info));
        info.dwSize = sizeof(info);
        info.guidInstance = info.guidProduct = JoystickGuid(id);
        info.dwDevType = DIDEVTYPE_JOYSTICK;
        std::snprintf(info.tszInstanceName, MAX_PATH, "%s", name);
        std::snprintf(info.tszProductName, MAX_PATH, "%s", name);
        if (callback(&info, ref) == DIENUM_STOP) break;
      }
    }
    return DI_OK;
  }

 private:
  ~DirectInput() override { --g_objectsAlive; }

  ULONG m_refs = 1;
  bool m_initialized = false;
};

}  // namespace

// The object returned here is not yet initialized.
HRESULT DirectInputCoCreate(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!g_comAvailable || !(clsid == CLSID_DirectInput)) return REGDB_E_CLASSNOTREG;
  if (!(iid == IID_IDirectInputA)) return E_NOINTERFACE;
  *out = static_cast<IDirectInput*>(new DirectInput());
  return S_OK;
}

// On a rejected version the new object is released, so the live-object count returns to its
// earlier value.
HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInput** out, void* outer) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return DIERR_INVALIDPARAM;
  IDirectInput* di = new DirectInput();
  HRESULT hr = di->Initialize(instance, version);
  if (FAILED(hr)) {
    di->Release();
    return hr;
  }
  *out = di;
  return DI_OK;
}

HMODULE DirectInputLoadLibrary(LPCSTR name) {
  // The name is compared without regard to case. Each successful load adds one reference, and the
  // handle is the address of g_libraryHandle.
  if (name == nullptr || !g_libraryAvailable || strcasecmp(name, "dinput.dll") != 0) return nullptr;
  ++g_libraryRefs;
  return reinterpret_cast<HMODULE>(&g_libraryHandle);
}

// DirectInputCreateA, matched with case, is the only name resolved, and only while a load is
// outstanding.
void* DirectInputGetProcAddress(HMODULE module, LPCSTR name) {
  if (module != reinterpret_cast<HMODULE>(&g_libraryHandle) || g_libraryRefs <= 0 || name == nullptr)
    return nullptr;
  if (std::strcmp(name, "DirectInputCreateA") != 0) return nullptr;
  return reinterpret_cast<void*>(&DirectInputCreateA);
}

BOOL DirectInputFreeLibrary(HMODULE module) {
  // This returns FALSE when no load is outstanding, so the reference count never goes below zero.
  if (module != reinterpret_cast<HMODULE>(&g_libraryHandle) || g_libraryRefs <= 0) return FALSE;
  --g_libraryRefs;
  return TRUE;
}

namespace testing_hooks {

void SetDirectInputCom(bool available) { g_comAvailable = available; }
void SetDirectInputLibrary(bool available) { g_libraryAvailable = available; }
int DirectInputLibraryRefs() { return g_libraryRefs.load(); }
// A negative count is stored as 0.
void ForceInputLost(int count) { g_forcedLost = count < 0 ? 0 : count; }
int DirectInputObjectsAlive() { return g_objectsAlive.load(); }
int DirectInputDevicesAlive() { return g_devicesAlive.load(); }

}  // namespace testing_hooks
