#include "engine/foundation/CKeyInput.h"

#include <cstring>

CKeyInput::CKeyInput() : m_nIndex(0) { ClearBoth(); }

CKeyInput::~CKeyInput() = default;

void CKeyInput::ClearBoth() { std::memset(m_abyKey, 0, sizeof(m_abyKey)); }

// Codes come from tables and callers; one outside the array is simply not pressed.
int CKeyInput::IsPressed(int key) {
  if (!IsValidKey(key)) return 0;
  return Current()[key] != 0;
}

int CKeyInput::IsJustPressed(int key) {
  if (!IsValidKey(key)) return 0;
  return Current()[key] != 0 && Previous()[key] == 0;
}

BYTE* CKeyInput::GetKeyBuffer() { return Current(); }
