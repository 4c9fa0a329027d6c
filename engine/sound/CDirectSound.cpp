/*
 * Keeps one shared DirectSound device for all sound objects. A reference count under a recursive
 * lock makes the device on the first AddSoundRef and deletes it on the last ReleaseSoundRef. The
 * constructor starts COM. Initialize creates the DirectSound object, sets the cooperative level
 * and, for any mode other than 5, formats the primary buffer. Terminate releases the sounds, then
 * the buffer, then the object. Activating the application again restores every sound.
 */
#include "engine/sound/CDirectSound.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/ComInitialize.h"
#include "engine/sound/CSound.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <mutex>

namespace {

struct CDirectSoundHolder {
  // True only while the holder made the device itself and so must delete it.
  bool m_bOwner = false;
  CDirectSound* m_lpDevice = nullptr;
};

CDirectSoundHolder s_DirectSoundHolder;
int s_nSoundRef = 0;

// A function-local static, so the lock is built on first use, before any sound can reach the
// holder.
std::recursive_mutex& HolderLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

void CDirectSound::AddSoundRef() {
  std::lock_guard<std::recursive_mutex> lock(HolderLock());
  if (s_nSoundRef++ == 0) {
    if (s_DirectSoundHolder.m_bOwner) delete s_DirectSoundHolder.m_lpDevice;
    s_DirectSoundHolder.m_lpDevice = new CDirectSound();
    s_DirectSoundHolder.m_bOwner = true;
  }
}

void CDirectSound::ReleaseSoundRef() {
  std::lock_guard<std::recursive_mutex> lock(HolderLock());
  // A release at a count of zero is ignored, so the count never goes negative.
  if (s_nSoundRef <= 0 || --s_nSoundRef != 0) return;
  // The holder is cleared before the delete, so GetInstance no longer returns the device while its
  // destructor runs.
  const bool owner = s_DirectSoundHolder.m_bOwner;
  CDirectSound* device = s_DirectSoundHolder.m_lpDevice;
  s_DirectSoundHolder.m_bOwner = false;
  s_DirectSoundHolder.m_lpDevice = nullptr;
  if (owner) delete device;
}

CDirectSound* CDirectSound::GetInstance() {
  std::lock_guard<std::recursive_mutex> lock(HolderLock());
  return s_DirectSoundHolder.m_lpDevice;
}

LPDIRECTSOUND CDirectSound::GetDirectSound() {
  std::lock_guard<std::recursive_mutex> lock(HolderLock());
  return s_DirectSoundHolder.m_lpDevice ? s_DirectSoundHolder.m_lpDevice->m_lpDirectSound : nullptr;
}

CDirectSound::CDirectSound()
    : m_lpDirectSound(nullptr), m_lpPrimaryBuffer(nullptr), m_nMode(5), m_hWnd(nullptr), m_bComInit(false) {
  m_bComInit = ComInitialize() == 0;
  m_nMode = 5;
  // The hook is added only when initialization succeeds; the destructor removes it either way.
  if (Initialize() == 0) AddWindowHook(this);
}

CDirectSound::~CDirectSound() {
  Terminate();
  if (m_bComInit) ComUninitialize();
  RemoveWindowHook(this);
}

int CDirectSound::Initialize() {
  Terminate();
  m_hWnd = GetAppHWnd();
  if (!m_bComInit) {
    ErrorLog.Out(SJ("CDirectSound::CoInitializeに失敗"));
    return 1;
  }
  if (FAILED(CreateDirectSoundObject(&m_lpDirectSound)) || !m_lpDirectSound) {
    m_lpDirectSound = nullptr;
    ErrorLog.Out(SJ("CDirectSound objectの作成に失敗"));
    return 2;
  }
  if (FAILED(m_lpDirectSound->Initialize(nullptr))) {
    ErrorLog.Out(SJ("CDirectSound::Initializeに失敗"));
    // Not kept: sounds must see a device without an object as no device at all.
    m_lpDirectSound->Release();
    m_lpDirectSound = nullptr;
    return 3;
  }
  // Mode 5 skips the priority level and the primary buffer, and uses the normal cooperative level
  // below.
  if (m_nMode != 5) {
    if (FAILED(m_lpDirectSound->SetCooperativeLevel(m_hWnd, DSSCL_PRIORITY))) {
      ErrorLog.Out(SJ("CDirectSoundの初期化エラー。SetCooperativeLevelで優先協調レベルに変更失敗"));
      // On failure the mode falls back to 5 and the normal level is set below.
      m_nMode = 5;
    } else {
      DSBUFFERDESC desc{20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
      if (FAILED(m_lpDirectSound->CreateSoundBuffer(&desc, &m_lpPrimaryBuffer, nullptr)) ||
          !m_lpPrimaryBuffer) {
        m_lpPrimaryBuffer = nullptr;
        ErrorLog.Out(SJ("CDirectSoundの初期化エラー。CreateSoundBufferでプライマリバッファを作れなかった"));
        m_nMode = 5;
      } else {
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = (WORD)((m_nMode & 1) ? 2 : 1);
        f.wBitsPerSample = (WORD)((m_nMode & 2) ? 16 : 8);
        // Bit 0 picks stereo, bit 1 picks 16 bits, and bits 2-3 pick a multiple of 11025 Hz.
        // Example: mode 7 gives stereo, 16-bit, 22050 Hz, with block align 4 and 88200 bytes per
        // second.
        f.nSamplesPerSec = 11025u * (((m_nMode >> 2) & 3) + 1);
        f.nBlockAlign = (WORD)(f.nChannels * f.wBitsPerSample / 8);
        f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
        m_lpPrimaryBuffer->SetFormat(&f);
        return 0;
      }
    }
  }
  if (FAILED(m_lpDirectSound->SetCooperativeLevel(m_hWnd, DSSCL_NORMAL))) {
    ErrorLog.Out(SJ("CDirectSoundの初期化エラー。SetCooperativeLevelの失敗"));
    Terminate();
    return 4;
  }
  return 0;
}

int CDirectSound::Terminate() {
  ReleaseAllSounds();
  if (m_lpPrimaryBuffer) {
    m_lpPrimaryBuffer->Release();
    m_lpPrimaryBuffer = nullptr;
  }
  if (m_lpDirectSound) {
    m_lpDirectSound->SetCooperativeLevel(m_hWnd, DSSCL_NORMAL);
    m_lpDirectSound->Release();
    m_lpDirectSound = nullptr;
  }
  return 0;
}

bool CDirectSound::Restore() {
  if (m_lpDirectSound) RestoreAllSounds();
  // Always returns false, whatever the restore did.
  return false;
}

LRESULT CDirectSound::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  // A nonzero wParam means the application is being activated, not deactivated.
  if (uMsg == WM_ACTIVATEAPP && wParam != 0) Restore();
  return 0;
}

HRESULT CDirectSound::LockRestoring(LPDIRECTSOUNDBUFFER buffer, DWORD offset, DWORD bytes, void** data,
                                    DWORD* dataBytes) {
  HRESULT hr = buffer->Lock(offset, bytes, data, dataBytes, nullptr, nullptr, 0);
  if (hr == DSERR_BUFFERLOST) {
    buffer->Restore();
    hr = buffer->Lock(offset, bytes, data, dataBytes, nullptr, nullptr, 0);
  }
  return hr;
}
