#pragma once

#include "engine/foundation/CFileObject.h"
#include "engine/sound/IAudioFile.h"
#include "platform/mmio.h"

#include <string>
#include <vector>

// A RIFF WAVE file read whole through the file object. Reads and skips stay inside the
// data chunk, so chunks after it are never taken for audio.
class jxMmioFile : public IAudioFile {
 public:
  jxMmioFile();
  ~jxMmioFile() override;
  bool Close() override;
  bool Open(const char* fileName) override;
  DWORD Read(void* dest, DWORD bytes) override;
  int Reset() override;
  int Skip(LONG offset) override;
  int GetCurrentPos() override;
  WAVEFORMATEX* getWaveFotmat() override;
  DWORD GetSize() override;

  // Largest "fmt " chunk accepted; real ones are at most a few dozen bytes.
  static constexpr DWORD kMaxFormatSize = 1024;

 private:
  bool Fail();

  std::string m_strFileName;
  HMMIO m_hMmio;
  WAVEFORMATEX* m_lpFormat;
  std::vector<BYTE> m_format;  // storage of m_lpFormat
  DWORD m_dwDataSize;
  DWORD dwDataPos;
  CFileObject m_File;
};
