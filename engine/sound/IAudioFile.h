#pragma once

#include "platform/waveformat.h"

// The raw bytes of one audio file and their format; nothing is decoded here.
class IAudioFile {
 public:
  virtual bool Close() = 0;
  virtual bool Open(const char* fileName) = 0;
  virtual ~IAudioFile() {}
  virtual DWORD Read(void* dest, DWORD bytes) = 0;
  virtual int Reset() = 0;                 // back to the first byte of the audio data
  virtual int Skip(LONG offset) = 0;       // relative move; returns the new file position
  virtual int GetCurrentPos() = 0;         // bytes from the start of the audio data
  virtual WAVEFORMATEX* getWaveFotmat() = 0;
  virtual DWORD GetSize() = 0;             // bytes of audio data
};

// A RIFF WAVE file (also from an archive), else an MP3 file from disk; null when neither opens.
IAudioFile* CreateAudioFile(const char* fileName);
