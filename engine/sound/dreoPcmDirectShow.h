#pragma once

#include "engine/sound/IPCMReader.h"
#include "platform/mmstream.h"

// Decodes a sound file from disk through a multimedia stream with a primary audio stream;
// the stream's sample writes the PCM straight into the caller's memory. Not for files
// inside archives.
class dreoPcmDirectShow : public IPCMReader {
 public:
  dreoPcmDirectShow();
  ~dreoPcmDirectShow() override;

  bool InitDirectShow();
  bool Open(const char* fileName) override;
  DWORD Read(void* dest, DWORD bytes) override;
  long GetLength() override;
  long GetCurrentPos() override;
  bool SetCurrentPos(DWORD pcmBytes) override;
  bool SetLoopMode(bool loop) override;
  WAVEFORMATEX* GetFormat() override { return &m_Format; }
  DWORD GetPCMLength() override;
  DWORD SecToByte(long seconds) override;
  DWORD MsToByte(long ms) override;
  long ByteToMs(DWORD bytes) override;

 private:
  friend IPCMReader* CreateDirectShowReader(IMultiMediaStream* existing);
  // The part of Open that follows OpenFile.
  bool OpenStreams();
  DWORD ReadOnce(void* dest, DWORD bytes, bool mayRewind);
  bool Check(HRESULT hr, int step);
  void ReleaseAll();

  WAVEFORMATEX m_Format;
  IAMMultiMediaStream* m_pAMStream;
  IMultiMediaStream* m_pMMStream;
  IMediaStream* m_pPrimaryStream;
  IAudioStreamSample* m_pSample;
  IAudioMediaStream* m_pAudioStream;
  IAudioData* m_pAudioData;
  IGraphBuilder* m_pGraphBuilder;
  bool m_bLoop;
};

// A reader over an existing stream (null: a new stream, as the reader factory asks);
// null when the stream cannot be set up.
IPCMReader* CreateDirectShowReader(IMultiMediaStream* existing = nullptr);
