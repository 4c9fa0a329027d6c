#include "engine/sound/CStreamSound.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sound/CDirectSound.h"
#include "platform/sjis.h"

namespace {

const long kBufferSeconds = 4;
const DWORD kIdleWaitMs = 50;
// Refill rounds per step while the reader owes bytes (ring end, loop point).
const int kMaxFeedRounds = 16;

}  // namespace

IStreamSound* CreateStreamSound() { return new CStreamSound; }

CStreamSound::CStreamSound()
    : m_lpReaderFactory(new CPCMReaderFactory),
      m_lpReader(nullptr),
      m_lpHelper(nullptr),
      m_lpBuffer(nullptr),
      m_bOpened(false),
      m_bLoop(true),
      m_bPlayed(false),
      m_lStartPos(0),
      m_lVolume(0),
      m_lPCMLength(-2),
      m_qwTotalFed(0),
      m_qwSilenceFed(0),
      m_bReaderEnded(false),
      m_dwLastPlay(0),
      m_lBufferSeconds(kBufferSeconds),
      m_hStarted(nullptr) {
  CDirectSound::AddSoundRef();
}

CStreamSound::~CStreamSound() {
  Release();
  if (m_hStarted) CloseHandle(m_hStarted);
  CDirectSound::ReleaseSoundRef();
}

bool CStreamSound::Open(const char* fileName, bool loop) {
  Release();
  m_bLoop = loop;
  m_strFileName = fileName ? fileName : "";
  return OpenReader() == 0;
}

int CStreamSound::OpenReader() {
  if (m_strFileName.empty()) return 2;
  Release();
  IPCMReader* reader = m_lpReaderFactory.get() ? m_lpReaderFactory->CreateReader(m_strFileName) : nullptr;
  if (!reader) return 3;
  CCriticalSection::Lock lock(m_cs);
  m_lpReader = reader;
  m_lpReader->SetLoopMode(m_bLoop);
  m_lPCMLength = (long)m_lpReader->GetPCMLength();
  if (m_lPCMLength == 0) m_lPCMLength = -2;
  m_qwTotalFed = 0;
  m_qwSilenceFed = 0;
  m_bReaderEnded = false;
  m_bOpened = true;
  return 0;
}

bool CStreamSound::Play() {
  if (!m_bOpened) return false;
  if (OpenReader() != 0) return false;
  m_bPlayed = false;
  m_hStarted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!m_hStarted) return false;
  if (StartThread() != 0) {
    // Without a thread nobody would signal the event.
    CloseHandle(m_hStarted);
    m_hStarted = nullptr;
    return false;
  }
  WaitForSingleObject(m_hStarted, INFINITE);
  CloseHandle(m_hStarted);
  m_hStarted = nullptr;
  return true;
}

// Waits for the feeder thread however long it takes: the buffer, the feeder and the
// reader are freed only after it has ended.
bool CStreamSound::Stop() {
  if (!m_bOpened) return false;
  StopThread();
  return true;
}

bool CStreamSound::IsPlay() {
  CCriticalSection::Lock lock(m_cs);
  return PositionLocked() >= 0 && !m_bPlayed && m_lpBuffer != nullptr;
}

long CStreamSound::GetFrequency() {
  CCriticalSection::Lock lock(m_cs);
  if (!m_lpBuffer) return -1;
  DWORD f = 0;
  if (FAILED(m_lpBuffer->GetFrequency(&f))) return -2;
  return (long)f;
}

int CStreamSound::SetFrequency(long frequency) {
  CCriticalSection::Lock lock(m_cs);
  if (!m_lpBuffer) return 1;
  if (frequency != 0 && (frequency < 100 || frequency > 100000)) return 2;
  return FAILED(m_lpBuffer->SetFrequency((DWORD)frequency)) ? 2 : 0;
}

long CStreamSound::GetLength() {
  CCriticalSection::Lock lock(m_cs);
  return m_lpReader ? m_lpReader->GetLength() : 0;
}

long CStreamSound::GetVolume() {
  CCriticalSection::Lock lock(m_cs);
  if (!m_lpBuffer) return m_lVolume;
  LONG v = 0;
  if (FAILED(m_lpBuffer->GetVolume(&v))) {
    ErrorLog.Out(SJ("CStreamSound::GetVolumeに失敗"));
    return 0;
  }
  return v;
}

int CStreamSound::SetVolume(long volume) {
  CCriticalSection::Lock lock(m_cs);
  m_lVolume = volume;
  if (!m_lpBuffer) return 1;
  return (int)m_lpBuffer->SetVolume(volume);
}

long CStreamSound::GetCurrentPos() {
  CCriticalSection::Lock lock(m_cs);
  return PositionLocked();
}

DWORD CStreamSound::Unplayed(bool* equal) {
  DWORD play = 0;
  m_lpBuffer->GetCurrentPosition(&play, nullptr);
  DWORD size = m_lpHelper->GetBufferSize();
  DWORD write = m_lpHelper->GetWritePos();
  *equal = write == play;
  return size ? (write + size - play) % size : 0;
}

long CStreamSound::PositionLocked() {
  if (!m_lpBuffer || !m_lpHelper || !m_lpReader) return m_lStartPos;
  WAVEFORMATEX* f = m_lpReader->GetFormat();
  if (!f || f->nAvgBytesPerSec == 0) return m_lStartPos;
  uint64_t played;
  if (m_bPlayed && m_bReaderEnded) {
    played = m_qwTotalFed;  // ended by itself: at the end
  } else {
    bool equal = false;
    uint64_t q = Unplayed(&equal);
    if (equal) {
      if (!m_bPlayed) return m_lStartPos;
      q = m_lpHelper->GetBufferSize();
    }
    uint64_t written = m_qwTotalFed + m_qwSilenceFed;
    played = written > q ? written - q : 0;
    if (played > m_qwTotalFed) played = m_qwTotalFed;  // silence after the end
  }
  uint64_t pos = StartBytes() + played;
  if (m_lPCMLength > 0) {
    if (m_bLoop)
      pos %= (uint64_t)m_lPCMLength;
    else if (pos > (uint64_t)m_lPCMLength)
      pos = (uint64_t)m_lPCMLength;
  }
  return (long)(pos * 1000 / f->nAvgBytesPerSec);
}

// The start position to the millisecond, on a whole frame: the reader's own conversion
// keeps whole seconds only, which would replay up to a second after a pause.
uint64_t CStreamSound::StartBytes() {
  WAVEFORMATEX* f = m_lpReader ? m_lpReader->GetFormat() : nullptr;
  if (!f || m_lStartPos <= 0) return 0;
  uint64_t align = f->nBlockAlign ? f->nBlockAlign : 1;
  return (uint64_t)m_lStartPos * f->nAvgBytesPerSec / 1000 / align * align;
}

WAVEFORMATEX* CStreamSound::GetFormat() {
  CCriticalSection::Lock lock(m_cs);
  return m_lpReader ? m_lpReader->GetFormat() : nullptr;
}

int CStreamSound::Release() {
  StopThread();
  CCriticalSection::Lock lock(m_cs);
  if (m_lpBuffer) {
    m_lpBuffer->Release();
    m_lpBuffer = nullptr;
  }
  delete m_lpHelper;
  m_lpHelper = nullptr;
  if (m_lpReader) {
    m_lpReader->Release();
    m_lpReader = nullptr;
  }
  m_bOpened = false;
  m_bPlayed = false;
  return 0;
}

void CStreamSound::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CStreamSound::GetReaderFactory() { return m_lpReaderFactory; }

void CStreamSound::SetLoopMode(bool loop) {
  CCriticalSection::Lock lock(m_cs);
  m_bLoop = loop;
  if (m_lpReader) m_lpReader->SetLoopMode(loop);
}

DWORD CStreamSound::Feed(DWORD bytes) {
  DWORD fed = 0;
  if (!m_bReaderEnded) {
    int result = 0;
    DWORD r = m_lpHelper->UpdateDirectSound(bytes, &result);
    fed += r;
    for (int i = 0; i < kMaxFeedRounds && result == 0 && r > 0 && m_lpHelper->GetPending() > 0; ++i) {
      r = m_lpHelper->UpdateDirectSound(0, &result);
      fed += r;
    }
    m_qwTotalFed += fed;
    // A reader that does not loop gives short only at its end; what it still owes is
    // never coming.
    if (result == 0 && r == 0 && m_lpHelper->GetPending() > 0 && !m_bLoop) {
      m_bReaderEnded = true;
      m_lpHelper->DropPending();
    }
  }
  if (m_bReaderEnded && fed < bytes) {
    // After the end the ring is filled with silence, so that stale audio never plays
    // again while the play cursor runs out the last bytes fed.
    m_qwSilenceFed += m_lpHelper->FillSilence(bytes - fed);
  }
  return fed;
}

bool CStreamSound::Refill() {
  DWORD play = 0;
  if (FAILED(m_lpBuffer->GetCurrentPosition(&play, nullptr))) return false;
  bool moved = play != m_dwLastPlay;
  m_dwLastPlay = play;
  if (!moved && m_lpHelper->GetPending() == 0) return false;
  const DWORD size = m_lpHelper->GetBufferSize();
  const DWORD align = m_lpReader->GetFormat()->nBlockAlign ? m_lpReader->GetFormat()->nBlockAlign : 1;
  // The ring is kept 7/8 full: the last eighth in front of the play cursor stays free,
  // so that a full ring is never mistaken for an empty one.
  const DWORD target = size - size / 8 / align * align;
  bool equal = false;
  DWORD unplayed = Unplayed(&equal);
  if (equal) unplayed = 0;  // the play cursor caught up: nothing left to play
  if (unplayed >= target) return moved;
  DWORD n = (target - unplayed) / align * align;
  if (n > m_lpHelper->GetPending()) n -= m_lpHelper->GetPending();
  else n = 0;
  Feed(n);
  return moved;
}

bool CStreamSound::PlayedPastEnd() {
  bool equal = false;
  uint64_t q = Unplayed(&equal);
  if (equal) q = 0;
  uint64_t written = m_qwTotalFed + m_qwSilenceFed;
  return written - (q < written ? q : written) >= m_qwTotalFed;
}

void CStreamSound::ThreadProc() {
  if (!m_bOpened) {
    SetEvent(m_hStarted);
    return;
  }
  if (!m_bPlayed) {
    CCriticalSection::Lock lock(m_cs);
    m_lpHelper = CreateStreamSoundHelper(CDirectSound::GetDirectSound(), m_lpReader);
    IDirectSoundBuffer* buffer = m_lpHelper ? m_lpHelper->CreateDirectSoundBuffer(m_lBufferSeconds) : nullptr;
    if (!buffer) {
      delete m_lpHelper;
      m_lpHelper = nullptr;
      m_bOpened = false;
      SetEvent(m_hStarted);
      return;
    }
    buffer->AddRef();
    m_lpBuffer = buffer;
    m_lpBuffer->SetVolume(m_lVolume);
    m_lpBuffer->SetCurrentPosition(0);
    m_dwLastPlay = 0;
    m_lpHelper->Seek((DWORD)StartBytes());
    const DWORD size = m_lpHelper->GetBufferSize();
    Feed(size / 8 * 7);
  }
  // Playing before Play returns, so that the caller never sees a started sound that is silent.
  m_lpBuffer->Play(0, 0, DSBPLAY_LOOPING);
  SetEvent(m_hStarted);

  while (IsContinuing()) {
    bool moved;
    {
      CCriticalSection::Lock lock(m_cs);
      moved = Refill();
      if (m_bReaderEnded && PlayedPastEnd()) {
        m_lpBuffer->Stop();
        m_bPlayed = true;
        return;
      }
    }
    if (!moved) WaitForStop(kIdleWaitMs);
  }
  CCriticalSection::Lock lock(m_cs);
  m_lpBuffer->Stop();
  m_bPlayed = true;
}
