#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "platform/waveformat.h"

// A sound file played through a ring buffer that a feeder thread keeps filled.
class IStreamSound {
 public:
  virtual bool Open(const char* fileName, bool loop) = 0;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlay() = 0;
  virtual long GetFrequency() = 0;
  virtual int SetFrequency(long frequency) = 0;  // 0, or 100 to 100000
  virtual long GetLength() = 0;                  // ms
  virtual long GetVolume() = 0;
  virtual int SetVolume(long volume) = 0;
  virtual long GetCurrentPos() = 0;              // ms
  virtual WAVEFORMATEX* GetFormat() = 0;
  virtual ~IStreamSound() {}
  virtual int Release() = 0;
  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) = 0;
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory() = 0;
  virtual void SetStartPos(long ms) = 0;         // where the next Play starts
  virtual long GetStartPos() = 0;
  virtual void SetLoopMode(bool loop) = 0;
  virtual bool GetLoopMode() = 0;
};

// A new streamed sound; the caller deletes it.
IStreamSound* CreateStreamSound();
