/*
 * Wraps an IJoyStick made lazily. GetKeyState builds it from m_nType at the first poll, or at the
 * first poll after SetType, and then forwards to it. The other queries forward to it, or answer
 * "not pressed" without one. Construction starts with type code 2 and two buttons.
 */
#include "engine/foundation/CJoyStick.h"

#include "engine/foundation/CDIJoyStick.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CWinMMJoyStick.h"
#include "platform/sjis.h"

namespace {
// Set again by SetType, so that the next failure of the new type is logged.
constexpr int kNoLoggedType = -0x7FFFFFFF;
}

CJoyStick::CJoyStick() : m_nButton(2), m_nType(2), m_nLoggedType(kNoLoggedType) {}

CJoyStick::~CJoyStick() { ReleaseImpl(); }

void CJoyStick::ReleaseImpl() { m_pImpl.reset(); }

int CJoyStick::CreateImpl() {
  IJoyStick* impl = nullptr;
  // No implementation is made for kTypeNone, so each poll retries, logs nothing and returns -1.
  if (m_nType == IJoyStick::kTypeNone) return 2;
  if (m_nType >= IJoyStick::kTypeWinMM1 && m_nType <= IJoyStick::kTypeWinMMAny)
    impl = new CWinMMJoyStick(m_nType, m_nButton);
  else if (m_nType >= IJoyStick::kTypeDIFirst && m_nType <= IJoyStick::kTypeDILast)
    impl = new CDIJoyStick(m_nType, m_nButton);
  else
    return 1;
  m_pImpl.reset(impl);
  // The implementation is kept even when not ready, so later polls forward to it instead of
  // rebuilding it.
  return impl->IsReady() ? 0 : 2;
}

int CJoyStick::GetKeyState() {
  if (!m_pImpl) {
    int result = CreateImpl();
    if (result != 0) {
      // Only an unknown type is logged, and only once until SetType changes the type.
      if (result == 1 && m_nLoggedType != m_nType) {
        m_nLoggedType = m_nType;
        ErrorLog.Out("%s", SJ("CJoyStick::GetKeyState IJoyStickの生成に失敗"));
      }
      return -1;
    }
  }
  return m_pImpl->GetKeyState();
}

int CJoyStick::IsPressed(int key) { return m_pImpl ? m_pImpl->IsPressed(key) : 0; }

int CJoyStick::IsJustPressed(int key) { return m_pImpl ? m_pImpl->IsJustPressed(key) : 0; }

// Without an implementation the base's arrays, never written, stand for "no key".
BYTE* CJoyStick::GetKeyBuffer() { return m_pImpl ? m_pImpl->GetKeyBuffer() : CKeyInput::GetKeyBuffer(); }

void CJoyStick::ClearKeyState() {
  if (m_pImpl) m_pImpl->ClearKeyState();
}

void CJoyStick::SetButtonCount(int count) {
  m_nButton = IJoyStick::ClampButtonCount(count);
  // The clamped count is kept for an implementation made later.
  if (m_pImpl) m_pImpl->SetButtonCount(m_nButton);
}

int CJoyStick::GetButtonCount() { return m_nButton; }

int CJoyStick::SetType(int type) {
  m_nType = type;
  m_nLoggedType = kNoLoggedType;
  // Dropping the implementation makes the next GetKeyState build one for the new type.
  ReleaseImpl();
  return 0;
}
