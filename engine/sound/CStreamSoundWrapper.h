#pragma once

#include "engine/foundation/COwnedPtr.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/ISound.h"
#include "engine/sound/IStreamSound.h"

#include <string>

// The ISound face of a streamed sound: pause by position, a short fade on stop, and a
// non-looping play that counts as ended within 100 ms of its length. Main thread only.
class CStreamSoundWrapper : public ISound {
 public:
  CStreamSoundWrapper();
  ~CStreamSoundWrapper() override;

  int Open(const char* fileName) override;
  int Close() override;
  int Play() override;
  int Replay() override;
  int Stop() override;
  int Pause() override;
  bool IsPlay() override;
  bool GetLoopMode() override { return m_bLoop; }
  int SetLoopMode(bool loop) override;
  long GetCurrentPos() override;
  int SetCurrentPos(long ms) override;
  long GetLength() override { return m_Stream->GetLength(); }
  int SetVolume(long volume) override;
  long GetVolume() override { return m_Stream->GetVolume(); }

  virtual bool IsPause() { return m_bPaused; }
  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory);
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory() { return m_lpReaderFactory; }

  // Length of the stop fade.
  static constexpr DWORD kStopFadeMs = 25;

 private:
  COwnedPtr<IStreamSound> m_Stream;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
  std::string m_strFileName;
  bool m_bLoop;
  bool m_bPlaying;
  bool m_bPaused;
  long m_lPausePos;
  long m_lVolume;
};
