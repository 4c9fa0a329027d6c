#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/ISound.h"
#include "platform/dsound.h"

#include <set>
#include <string>

// A whole sound decoded at load time into one buffer. Sounds loaded from the same name
// share the audio data. Main thread only.
class CSound : public ISound {
 public:
  CSound();
  ~CSound() override;
  int Open(const char* fileName) override;
  int Close() override;
  int Play() override;
  int Replay() override;
  int Stop() override;
  int Pause() override;
  bool IsPlay() override;
  bool GetLoopMode() override;
  int SetLoopMode(bool loop) override;
  long GetCurrentPos() override;
  int SetCurrentPos(long ms) override;
  long GetLength() override;
  int SetVolume(long volume) override;
  long GetVolume() override;

  // 0 loaded (or emptied by an empty name); 1 no device, no reader or a refused duplicate;
  // 7 no buffer; 8 lock failed; 9 buffer gone while reading; 10 unlock failed.
  virtual int Load(std::string fileName);
  virtual int Release();
  virtual int Restore();
  virtual long GetFrequency();
  virtual int SetFrequency(DWORD frequency);
  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory);
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory();

  // Length of the stop fade.
  static constexpr DWORD kStopFadeMs = 25;

 private:
  LPDIRECTSOUNDBUFFER m_lpDSBuffer;
  std::string m_strFileName;
  int m_nPauseCount;
  bool m_bLoop;
  DWORD m_dwAvgBytesPerSec;
  long m_lLength;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
};

// Every live CSound, ordered by address.
std::set<CSound*>& GetSoundSet();
int ReleaseAllSounds();
int RestoreAllSounds();
