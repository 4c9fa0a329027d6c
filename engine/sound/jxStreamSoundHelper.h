#pragma once

#include "engine/sound/IPCMReader.h"
#include "platform/dsound.h"

// Feeds a ring buffer from a PCM reader.
class IStreamSoundHelper {
 public:
  virtual ~IStreamSoundHelper() {}
  virtual void Reset() = 0;
  virtual IDirectSoundBuffer* CreateDirectSoundBuffer(long seconds) = 0;
  // Bytes fed; *result (when given) is 0, 8 (lock failed, buffer stopped) or 10 (unlock failed).
  virtual DWORD UpdateDirectSound(DWORD bytes, int* result = nullptr) = 0;
  virtual DWORD GetWritePos() = 0;
  virtual void Seek(DWORD pcmBytes) = 0;
  virtual DWORD GetBufferSize() = 0;
  virtual int ClearBuffer() = 0;
};

// The ring buffer of a streamed sound and what the reader owes it. It holds one count of
// the shared sound device for its life.
class jxStreamSoundHelper : public IStreamSoundHelper {
 public:
  jxStreamSoundHelper(IDirectSound* device, IPCMReader* reader);
  ~jxStreamSoundHelper() override;

  void Reset() override;
  IDirectSoundBuffer* CreateDirectSoundBuffer(long seconds) override;
  DWORD UpdateDirectSound(DWORD bytes, int* result = nullptr) override;
  DWORD GetWritePos() override { return m_dwWrite; }
  void Seek(DWORD pcmBytes) override;
  DWORD GetBufferSize() override { return m_dwBufferSize; }
  int ClearBuffer() override;

  // Writes silence instead of reader data (after the reader's end); bytes written.
  DWORD FillSilence(DWORD bytes);
  DWORD GetPending() const { return m_dwPending; }
  void DropPending() { m_dwPending = 0; }

 private:
  // Locks bytes at the write cursor, restoring a lost buffer once; null when it fails.
  BYTE* LockAt(DWORD bytes);
  BYTE SilenceByte() const;

  IDirectSound* m_lpDirectSound;
  IDirectSoundBuffer* m_lpDSBuffer;
  IPCMReader* m_lpReader;
  DWORD m_dwPending;
  DWORD m_dwWrite;
  DWORD m_dwReserved;
  DWORD m_dwBufferSize;
  long m_lSeconds;
};

// Null when there is no device or reader.
jxStreamSoundHelper* CreateStreamSoundHelper(IDirectSound* device, IPCMReader* reader);
