/*
 * Keeps two key-state buffers for derived joysticks. Flip swaps which buffer is current, so a
 * just-pressed key is set now and clear in the previous state.
 */
#include "engine/foundation/IJoyStick.h"

#include <cstring>

IJoyStick::IJoyStick() : m_nIndex(0) { std::memset(m_abyKey, 0, sizeof(m_abyKey)); }

IJoyStick::~IJoyStick() = default;

void IJoyStick::ClearKeyState() { std::memset(m_abyKey, 0, sizeof(m_abyKey)); }

int IJoyStick::IsPressed(int key) {
  if (key < 0 || key >= kKeyCount) return 0;
  return Current()[key] != 0;
}

int IJoyStick::IsJustPressed(int key) {
  if (key < 0 || key >= kKeyCount) return 0;
  return Current()[key] != 0 && Previous()[key] == 0;
}

BYTE* IJoyStick::GetKeyBuffer() { return Current(); }
