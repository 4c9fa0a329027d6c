/*
 * Hands out the bytes of an IAudioFile unchanged as PCM and rejects any file whose format tag is
 * not PCM. When looping, it wraps to the start of the audio data at the end. Times are converted
 * through the format's average bytes per second.
 */
#include "engine/sound/CjxRawWave.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

CjxRawWave::CjxRawWave() : m_lpFormat(nullptr), m_lpFile(nullptr), m_bLoop(true) {}

CjxRawWave::~CjxRawWave() { delete m_lpFile; }

IPCMReader* CreateRawWaveReader() { return new CjxRawWave(); }

bool CjxRawWave::Open(const char* fileName) {
  delete m_lpFile;
  m_lpFile = CreateAudioFile(fileName);
  // The format belongs to the file, so it is cleared whenever the file goes.
  m_lpFormat = nullptr;
  if (!m_lpFile) return false;
  m_lpFormat = m_lpFile->getWaveFotmat();
  if (!m_lpFormat) {
    ErrorLog.Out(SJ("CjxRawWave:getWaveFotmat失敗"));
  } else if (m_lpFormat->wFormatTag == WAVE_FORMAT_PCM) {
    return true;
  }
  delete m_lpFile;
  m_lpFile = nullptr;
  m_lpFormat = nullptr;
  return false;
}

DWORD CjxRawWave::Read(void* dest, DWORD bytes) {
  if (!dest || bytes == 0 || !m_lpFile) return 0;
  const DWORD got = m_lpFile->Read(dest, bytes);
  // When a read comes up short while looping, the rest is read once from the start: asking for
  // 1000 bytes and getting 300 reads the other 700 from the first byte of the audio data.
  if (got == bytes || !m_bLoop) return got;
  m_lpFile->Reset();
  return got + m_lpFile->Read(static_cast<BYTE*>(dest) + got, bytes - got);
}

long CjxRawWave::GetLength() { return ByteToMs(GetPCMLength()); }

long CjxRawWave::GetCurrentPos() {
  if (!m_lpFile || !m_lpFormat || !m_lpFormat->nAvgBytesPerSec) return 0;
  // The product is taken in 64 bits so that long files do not overflow.
  return (long)((long long)m_lpFile->GetCurrentPos() * 1000 / m_lpFormat->nAvgBytesPerSec);
}

bool CjxRawWave::SetCurrentPos(DWORD pcmBytes) {
  if (!m_lpFile) return false;
  // Skip moves relative to the current position, so the file is reset first.
  m_lpFile->Reset();
  m_lpFile->Skip((LONG)pcmBytes);
  return true;
}

bool CjxRawWave::SetLoopMode(bool loop) {
  const bool old = m_bLoop;
  m_bLoop = loop;
  return old;
}

WAVEFORMATEX* CjxRawWave::GetFormat() { return m_lpFormat; }

DWORD CjxRawWave::GetPCMLength() { return m_lpFile ? m_lpFile->GetSize() : 0; }

DWORD CjxRawWave::GetSize() { return GetPCMLength(); }

DWORD CjxRawWave::SecToByte(long seconds) {
  if (!m_lpFormat) return 0;
  return (DWORD)(m_lpFormat->nBlockAlign * m_lpFormat->nSamplesPerSec * seconds);
}

DWORD CjxRawWave::MsToByte(long ms) {
  if (!m_lpFormat) return 0;
  // Only whole seconds are converted: 2500 ms gives the bytes of 2 seconds.
  return (DWORD)((ms / 1000) * m_lpFormat->nAvgBytesPerSec);
}

long CjxRawWave::ByteToMs(DWORD bytes) {
  if (!m_lpFormat || !m_lpFormat->nAvgBytesPerSec) return 0;
  // For example, 176400 bytes at 176400 bytes per second gives 1000 ms.
  return (long)((unsigned long long)bytes * 1000 / m_lpFormat->nAvgBytesPerSec);
}
