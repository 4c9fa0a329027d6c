#pragma once

#include "engine/foundation/CWindowHook.h"
#include "platform/dsound.h"

// The process-wide sound device: made by the first live sound object and deleted by the
// last, reached through one static holder. Restores every sound when the application is
// activated again.
class CDirectSound : public CWindowHook {
 public:
  CDirectSound();
  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual ~CDirectSound();

  // 0 ready; 1 COM was not started; 2 no DirectSound object; 3 no device; 4 no cooperative level.
  int Initialize();
  int Terminate();
  bool Restore();

  // The shared-device protocol of every sound object. The count and the holder are guarded,
  // since streamed sounds may come and go on other threads.
  static void AddSoundRef();
  static void ReleaseSoundRef();
  // The holder's device, null when none exists.
  static CDirectSound* GetInstance();
  // The holder's DirectSound object, null without a working sound device.
  static LPDIRECTSOUND GetDirectSound();
  // Locks bytes at offset; a lost buffer is restored (that buffer alone, so a feeder thread
  // reloads no other sound) and locked once more. The second lock's result is returned.
  static HRESULT LockRestoring(LPDIRECTSOUNDBUFFER buffer, DWORD offset, DWORD bytes, void** data,
                               DWORD* dataBytes);

  LPDIRECTSOUND m_lpDirectSound;
  LPDIRECTSOUNDBUFFER m_lpPrimaryBuffer;
  int m_nMode;
  HWND m_hWnd;
  bool m_bComInit;
};
