/*
 * Defines a PCM reader that works over an IAudioFile, which it owns and deletes, and whose format
 * pointer it exposes without copying it.
 */
#pragma once

#include "engine/sound/IAudioFile.h"
#include "engine/sound/IPCMReader.h"

// Uncompressed PCM (format tag 1) passed through from its file.
class CjxRawWave : public IPCMReader {
 public:
  CjxRawWave();
  ~CjxRawWave() override;
  bool Open(const char* fileName) override;
  DWORD Read(void* dest, DWORD bytes) override;
  long GetLength() override;
  long GetCurrentPos() override;
  bool SetCurrentPos(DWORD pcmBytes) override;
  bool SetLoopMode(bool loop) override;
  WAVEFORMATEX* GetFormat() override;
  DWORD GetPCMLength() override;
  DWORD SecToByte(long seconds) override;
  DWORD MsToByte(long ms) override;
  long ByteToMs(DWORD bytes) override;
  virtual DWORD GetSize();

 private:
  WAVEFORMATEX* m_lpFormat;
  IAudioFile* m_lpFile;
  // Starts true, so new readers loop until told otherwise.
  bool m_bLoop;
};

IPCMReader* CreateRawWaveReader();
