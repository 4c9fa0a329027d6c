/*
 * Owns the screen's DirectDraw interface. The constructor starts COM, then Initialize creates the
 * interface, trying emulation first when asked and falling back to the hardware layer. Release
 * drops the interface, and the destructor releases it before stopping COM.
 */
#include "engine/draw/CDirectDrawBaseM.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/ComInitialize.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"

CDirectDrawBaseM::CDirectDrawBaseM(bool bEmulationOnly) {
  // When COM does not start, no interface is made, Get stays null and the destructor skips
  // ComUninitialize.
  if (ComInitialize() != 0) return;
  m_bComStarted = 1;
  Initialize(bEmulationOnly);
}

CDirectDrawBaseM::~CDirectDrawBaseM() {
  Release();
  if (m_bComStarted) ComUninitialize();
}

int CDirectDrawBaseM::Initialize(bool bEmulationOnly) {
  Release();
  m_bEmulationOnly = bEmulationOnly;
  if (FAILED(CreateDirectDrawInstance(&m_lpDirectDraw)) || !m_lpDirectDraw) {
    ErrorLog.Out(SJ("CDirectDrawBaseM::InitializeでCoCreateInstanceに失敗"));
    m_lpDirectDraw = nullptr;
    return 1;
  }
  if (bEmulationOnly) {
    if (SUCCEEDED(m_lpDirectDraw->Initialize(DDCREATE_EMULATIONONLY))) return 0;
    m_bEmulationOnly = 0;
  }
  if (SUCCEEDED(m_lpDirectDraw->Initialize(nullptr))) return 0;
  ErrorLog.Out(SJ("CDirectDrawBaseM::InitializeでHAL初期化に失敗"));
  m_lpDirectDraw->Release();
  m_lpDirectDraw = nullptr;
  return 1;
}

int CDirectDrawBaseM::Release() {
  if (m_lpDirectDraw) {
    m_lpDirectDraw->Release();
    m_lpDirectDraw = nullptr;
  }
  return 0;
}
