#pragma once

#include "engine/foundation/CKeyInput.h"

#include <memory>
#include <vector>

// Maps logical keys to any number of (device, key code) pairs over up to 16 polled key
// devices: a logical key is pressed when any of its pairs is.
class CVirtualKeyTable {
 public:
  static constexpr int kMaxDevices = 16;
  static constexpr int kKeyCount = 88;

  struct CKeyPair {
    CKeyInput* device;
    int key;
  };

  CVirtualKeyTable();
  virtual ~CVirtualKeyTable();

  void ClearDevices();
  // The devices stay the caller's; it keeps them alive while they are registered.
  void AddDevice(CKeyInput* device);
  CKeyInput* GetDevice(int index);
  // Clears the disabled flag and polls every device in index order.
  void Update();
  // Every logical key answers not pressed until the next Update.
  void Disable();
  void ClearKeys();
  void AddKey(int vkey, CKeyInput* device, int key);
  bool IsPressed(int vkey);
  bool IsJustPressed(int vkey);

 private:
  int m_nDeviceCount;
  CKeyInput* m_apDevice[kMaxDevices];
  std::vector<std::unique_ptr<CKeyPair>> m_aKeys[kKeyCount];
  bool m_bDisabled;
};
