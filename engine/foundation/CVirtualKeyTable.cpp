/*
 * Resolves logical keys against registered input devices. Update polls each registered device once
 * per call. IsPressed and IsJustPressed then ask the device of every pair bound to the key and
 * answer true at the first hit.
 */
#include "engine/foundation/CVirtualKeyTable.h"

#include "engine/foundation/CErrorLog.h"

CVirtualKeyTable::CVirtualKeyTable() : m_nDeviceCount(0), m_apDevice{}, m_bDisabled(false) {}

CVirtualKeyTable::~CVirtualKeyTable() { ClearKeys(); }

// Only the count is reset, and later access is bounded by it. Key pairs bound to the dropped
// devices stay in m_aKeys and are still asked.
void CVirtualKeyTable::ClearDevices() { m_nDeviceCount = 0; }

void CVirtualKeyTable::AddDevice(CKeyInput* device) {
  if (m_nDeviceCount >= kMaxDevices) {
    ErrorLog.Out("CVirtualKeyTable::AddDevice device %d over %d", m_nDeviceCount, kMaxDevices);
    return;
  }
  m_apDevice[m_nDeviceCount++] = device;
}

CKeyInput* CVirtualKeyTable::GetDevice(int index) {
  if (index < 0 || index >= m_nDeviceCount) return nullptr;
  return m_apDevice[index];
}

void CVirtualKeyTable::Update() {
  m_bDisabled = false;
  for (int i = 0; i < m_nDeviceCount; ++i)
    if (m_apDevice[i] != nullptr) m_apDevice[i]->GetKeyState();
}

void CVirtualKeyTable::Disable() { m_bDisabled = true; }

void CVirtualKeyTable::ClearKeys() {
  for (auto& pairs : m_aKeys) pairs.clear();
}

void CVirtualKeyTable::AddKey(int vkey, CKeyInput* device, int key) {
  // The check guards the array index; an out-of-range code is logged and bound to nothing.
  if (vkey < 0 || vkey >= kKeyCount) {
    ErrorLog.Out("CVirtualKeyTable::AddKey key %d out of range", vkey);
    return;
  }
  // Duplicates are not checked: binding the same pair twice adds a second entry.
  m_aKeys[vkey].push_back(std::make_unique<CKeyPair>(CKeyPair{device, key}));
}

bool CVirtualKeyTable::IsPressed(int vkey) {
  // Out-of-range codes read as not pressed, without logging.
  if (m_bDisabled || vkey < 0 || vkey >= kKeyCount) return false;
  for (const auto& pair : m_aKeys[vkey])
    if (pair->device != nullptr && pair->device->IsPressed(pair->key)) return true;
  return false;
}

bool CVirtualKeyTable::IsJustPressed(int vkey) {
  if (m_bDisabled || vkey < 0 || vkey >= kKeyCount) return false;
  for (const auto& pair : m_aKeys[vkey])
    if (pair->device != nullptr && pair->device->IsJustPressed(pair->key)) return true;
  return false;
}
