#pragma once

#include "platform/waveformat.h"

// Turns one sound file into plain PCM. The receiver of a reader ends it with Release.
// Built-in readers start with the loop flag set.
//
// Plug-in readers come from shared objects built against this header: the export
// extern "C" void CreateInstance(void** object, const char* interfaceName) stores a new
// IPCMReader* (interface "AudioReaderPlugin"), whose Release frees it inside the plug-in.
class IPCMReader {
 public:
  virtual ~IPCMReader() {}
  virtual void Release() { delete this; }
  virtual bool Open(const char* fileName) = 0;
  // PCM bytes written; short only at the end of a sound that does not loop.
  virtual DWORD Read(void* dest, DWORD bytes) = 0;
  virtual long GetLength() = 0;                  // ms
  virtual long GetCurrentPos() = 0;              // ms
  virtual bool SetCurrentPos(DWORD pcmBytes) = 0;
  virtual bool SetLoopMode(bool loop) = 0;       // returns the previous flag
  virtual WAVEFORMATEX* GetFormat() = 0;         // the PCM that Read delivers; owned by the reader
  virtual DWORD GetPCMLength() = 0;              // total PCM bytes
  virtual DWORD SecToByte(long seconds) = 0;
  virtual DWORD MsToByte(long ms) = 0;
  virtual long ByteToMs(DWORD bytes) = 0;
};
