#pragma once

#include "engine/sound/IAudioFile.h"
#include "engine/sound/IPCMReader.h"
#include "platform/acm.h"

#include <vector>

// Compressed WAVE and MP3 decoded through the ACM as the caller reads. At the end of a sound
// that does not loop Read returns short (never padding silence), and a looping read goes on
// from the start without a gap.
class jxACMtoPCM : public IPCMReader {
 public:
  jxACMtoPCM();
  ~jxACMtoPCM() override;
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

 private:
  DWORD convert(BYTE* src, DWORD srcBytes, BYTE* dest, DWORD destBytes);
  void CloseStream();

  WAVEFORMATEX* m_lpSrcFormat;
  WAVEFORMATEX m_PCMFormat;
  HACMSTREAM m_hStream;
  std::vector<BYTE> m_Decoded;
  DWORD m_dwDecodedLeft;
  DWORD m_dwDecodedOffset;
  DWORD m_dwBlockOutput;
  std::vector<BYTE> m_Source;
  IAudioFile* m_lpFile;
  bool m_bLoop;
};

IPCMReader* CreateACMReader();
