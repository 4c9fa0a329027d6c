#pragma once

#include "engine/sound/IAudioFile.h"
#include "platform/kernel.h"

// An MP3 file read from disk, its ID3 tags skipped, described by an MPEG layer 3 format
// record built from the first frame header.
class jxMp3File : public IAudioFile {
 public:
  jxMp3File();
  ~jxMp3File() override;
  bool Close() override;
  bool Open(const char* fileName) override;
  DWORD Read(void* dest, DWORD bytes) override;
  int Reset() override;
  int Skip(LONG offset) override;
  int GetCurrentPos() override;
  WAVEFORMATEX* getWaveFotmat() override;
  DWORD GetSize() override;

  // Bit rate in kbit/s and sample rate of a frame header (bytes h1, h2); 0 when the
  // header's index is reserved or free-format. MPEG-2.5 gives its own rates.
  static DWORD BitRate(BYTE h1, BYTE h2);
  static DWORD SampleRate(BYTE h1, BYTE h2);

 private:
  bool Refuse();

  bool m_bOpen;
  bool m_bID3v1;
  HANDLE m_hFile;
  MPEGLAYER3WAVEFORMAT m_Format;
  DWORD m_dwRemaining;
  DWORD m_dwDataSize;
  DWORD m_dwDataStart;
};
