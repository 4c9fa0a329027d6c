#pragma once

#include "platform/win32types.h"

// A key device read once per frame into a 256-entry state array. Two arrays alternate, so
// that "pressed now" and "pressed now but not at the previous poll" can both be answered.
class CKeyInput {
 public:
  CKeyInput();
  virtual ~CKeyInput();
  // Polls the device into the other array and makes it current; 0 success, nonzero failure.
  virtual int GetKeyState() = 0;
  virtual int IsPressed(int key);
  virtual int IsJustPressed(int key);
  virtual BYTE* GetKeyBuffer();

  static constexpr int kKeyCount = 256;
  static bool IsValidKey(int key) { return key >= 0 && key < kKeyCount; }

 protected:
  BYTE* Current() { return m_abyKey[m_nIndex]; }
  BYTE* Previous() { return m_abyKey[1 - m_nIndex]; }
  void Flip() { m_nIndex = 1 - m_nIndex; }
  void ClearBoth();

  int m_nIndex;
  BYTE m_abyKey[2][kKeyCount];
};
