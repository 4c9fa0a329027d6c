#pragma once

#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CWorkerThread.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/IStreamSound.h"
#include "engine/sound/jxStreamSoundHelper.h"

#include <atomic>
#include <cstdint>
#include <string>

// Plays a sound file through a 4-second ring buffer that a feeder thread of its own keeps
// filled from a PCM reader, from Play until the end of the sound or Stop.
class CStreamSound : public CWorkerThread, public IStreamSound {
 public:
  CStreamSound();
  ~CStreamSound() override;

  bool Open(const char* fileName, bool loop) override;
  bool Play() override;
  bool Stop() override;
  bool IsPlay() override;
  long GetFrequency() override;
  int SetFrequency(long frequency) override;
  long GetLength() override;
  long GetVolume() override;
  int SetVolume(long volume) override;
  long GetCurrentPos() override;
  WAVEFORMATEX* GetFormat() override;
  int Release() override;
  void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) override;
  CRingPtr<CPCMReaderFactory> GetReaderFactory() override;
  void SetStartPos(long ms) override { m_lStartPos = ms; }
  long GetStartPos() override { return m_lStartPos; }
  void SetLoopMode(bool loop) override;
  bool GetLoopMode() override { return m_bLoop; }

  void ThreadMain() override { ThreadProc(); }

 private:
  void ThreadProc();
  // 0 opened, 2 empty name, 3 no reader accepts the file.
  int OpenReader();
  // One step of keeping the ring filled; false when the play cursor had not moved.
  bool Refill();
  // Bytes of the ring written but not yet played.
  DWORD Unplayed(bool* full);
  bool PlayedPastEnd();
  // Feeds the ring from the reader, or with silence once the reader has ended.
  DWORD Feed(DWORD bytes);
  long PositionLocked();
  uint64_t StartBytes();

  std::string m_strFileName;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
  IPCMReader* m_lpReader;
  jxStreamSoundHelper* m_lpHelper;
  IDirectSoundBuffer* m_lpBuffer;
  std::atomic<bool> m_bOpened;
  std::atomic<bool> m_bLoop;
  std::atomic<bool> m_bPlayed;
  long m_lStartPos;
  long m_lVolume;
  long m_lPCMLength;
  uint64_t m_qwTotalFed;    // reader bytes written into the ring in this play
  uint64_t m_qwSilenceFed;  // silence written after the reader's end
  bool m_bReaderEnded;
  DWORD m_dwLastPlay;     // play cursor seen at the last refill step
  long m_lBufferSeconds;
  HANDLE m_hStarted;
  CCriticalSection m_cs;
};
