/*
 * Loads a whole file into one DirectSound buffer through a reader from the factory, or duplicates
 * the buffer of another live sound with the same name so both share the data. Every sound joins a
 * global set on construction, which Load searches for a buffer to duplicate and which
 * ReleaseAllSounds and RestoreAllSounds walk through a copy. The file name is kept only while a
 * buffer is loaded, and Restore reloads from it when the buffer is lost. Positions and lengths are
 * converted between bytes and milliseconds with the average byte rate read back from the buffer.
 */
#include "engine/sound/CSound.h"

#include "engine/foundation/CElapsedTimer.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/sound/CDirectSound.h"
#include "platform/kernel.h"
#include "platform/sjis.h"

std::set<CSound*>& GetSoundSet() {
  static std::set<CSound*> s_SoundSet;
  return s_SoundSet;
}

int ReleaseAllSounds() {
  // Copied: a release may not add or remove sounds, but the walk must not depend on it.
  const std::set<CSound*> sounds = GetSoundSet();
  for (CSound* s : sounds) s->Release();
  return 0;
}

int RestoreAllSounds() {
  const std::set<CSound*> sounds = GetSoundSet();
  for (CSound* s : sounds) s->Restore();
  return 0;
}

CSound::CSound()
    : m_lpDSBuffer(nullptr),
      m_nPauseCount(0),
      m_bLoop(false),
      m_dwAvgBytesPerSec(0),
      m_lLength(0) {
  // Balanced by ReleaseSoundRef as the destructor's last step, after the buffer has been released.
  CDirectSound::AddSoundRef();
  GetSoundSet().insert(this);
  m_lpReaderFactory.Reset(new CPCMReaderFactory());
}

CSound::~CSound() {
  Release();
  GetSoundSet().erase(this);
  CDirectSound::ReleaseSoundRef();
}

int CSound::Open(const char* fileName) { return Load(fileName ? fileName : ""); }

int CSound::Close() { return Release(); }

int CSound::Load(std::string fileName) {
  LPDIRECTSOUND ds = CDirectSound::GetDirectSound();
  // Without a device nothing changes: the current buffer and name are kept.
  if (!ds) return 1;
  Release();
  m_strFileName.clear();
  // An empty name only empties the sound and reports success.
  if (fileName.empty()) return 0;

  for (CSound* other : GetSoundSet()) {
    if (other == this || other->m_strFileName != fileName) continue;
    // Restored first, so a lost buffer on the other sound is reloaded before being duplicated.
    other->Restore();
    // A sound whose restore failed has no buffer to share.
    if (!other->m_lpDSBuffer || FAILED(ds->DuplicateSoundBuffer(other->m_lpDSBuffer, &m_lpDSBuffer)) ||
        !m_lpDSBuffer) {
      m_lpDSBuffer = nullptr;
      // The first other sound with the name decides: a failed duplicate returns 1 without reading
      // the file.
      return 1;
    }
    m_strFileName = fileName;
    // The copy takes the source's rate and length, since it reads nothing itself.
    m_dwAvgBytesPerSec = other->m_dwAvgBytesPerSec;
    m_lLength = other->m_lLength;
    return 0;
  }

  // A factory set to null is replaced with a fresh one.
  if (!m_lpReaderFactory) m_lpReaderFactory.Reset(new CPCMReaderFactory());
  IPCMReader* reader = CMissingFileLog::LoadOrLog(
      fileName, [&] { return m_lpReaderFactory->CreateReader(fileName); },
      [&](IPCMReader*) { ErrorLog.Out("CSound::Load " + fileName + SJ("のファイル読み込み時のエラー")); });
  if (!reader) return 1;
  // Releases the reader on every return below, success or failure.
  struct ReaderGuard {
    IPCMReader* r;
    ~ReaderGuard() { r->Release(); }
  } guard{reader};

  const DWORD bytes = reader->GetPCMLength();
  DSBUFFERDESC desc{20, DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME, bytes, 0,
                    reader->GetFormat()};
  if (FAILED(ds->CreateSoundBuffer(&desc, &m_lpDSBuffer, nullptr))) {
    m_lpDSBuffer = nullptr;
    // When the buffer with frequency control in software is refused, a second try asks for volume
    // control only.
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    if (FAILED(ds->CreateSoundBuffer(&desc, &m_lpDSBuffer, nullptr))) {
      m_lpDSBuffer = nullptr;
      ErrorLog.Out(SJ("CSound::LoadのCreateSoundBuffer()で失敗！"));
      return 7;
    }
  }
  if (!m_lpDSBuffer) {
    ErrorLog.Out(SJ("CSound::LoadのCreateSoundBuffer()で失敗！[0]"));
    return 7;
  }

  void* locked = nullptr;
  DWORD lockedBytes = 0;
  HRESULT hr = CDirectSound::LockRestoring(m_lpDSBuffer, 0, bytes, &locked, &lockedBytes);
  if (FAILED(hr)) {
    ErrorLog.Out(SJ("CSound::LoadのLock()に失敗！"));
    Release();
    return 8;
  }
  reader->SetLoopMode(false);
  reader->Read(locked, lockedBytes);
  if (FAILED(m_lpDSBuffer->Unlock(locked, lockedBytes, nullptr, 0))) {
    ErrorLog.Out(SJ("CSound::LoadのUnlock()に失敗！"));
    Release();
    return 10;
  }

  WAVEFORMATEX format{};
  m_dwAvgBytesPerSec = 0;
  if (SUCCEEDED(m_lpDSBuffer->GetFormat(&format, sizeof(format), nullptr)) && format.nAvgBytesPerSec)
    m_dwAvgBytesPerSec = format.nAvgBytesPerSec;
  m_strFileName = fileName;
  // 64-bit product avoids overflow: at 176400 bytes a second, 352800 locked bytes give 352800 *
  // 1000 / 176400 = 2000 ms.
  m_lLength = m_dwAvgBytesPerSec ? (long)((unsigned long long)lockedBytes * 1000 / m_dwAvgBytesPerSec) : 0;
  return 0;
}

int CSound::Release() {
  if (!m_lpDSBuffer) return 0;
  // Stopped first, so a playing buffer fades out before it is freed.
  if (IsPlay()) Stop();
  m_lpDSBuffer->Release();
  m_lpDSBuffer = nullptr;
  m_strFileName.clear();
  return 0;
}

int CSound::Restore() {
  if (!m_strFileName.empty()) {
    if (!m_lpDSBuffer) return 1;
    DWORD status = 0;
    // A named sound with a live, unlost buffer needs nothing; an unnamed one falls through and is
    // reloaded with its empty name, which only empties it.
    if (SUCCEEDED(m_lpDSBuffer->GetStatus(&status)) && !(status & DSBSTATUS_BUFFERLOST)) return 0;
  }
  // Copied because Load begins by clearing m_strFileName.
  const std::string name = m_strFileName;
  if (m_lpDSBuffer) {
    m_lpDSBuffer->Release();
    m_lpDSBuffer = nullptr;
  }
  return Load(name);
}

int CSound::Play() {
  m_nPauseCount = 0;
  if (!m_lpDSBuffer) return 1;
  m_lpDSBuffer->SetCurrentPosition(0);
  DWORD status = 0;
  // Rewinding again after a stop makes Play restart from the beginning even on a sound already
  // playing.
  if (SUCCEEDED(m_lpDSBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) {
    m_lpDSBuffer->Stop();
    m_lpDSBuffer->SetCurrentPosition(0);
  }
  // A lost buffer is reloaded instead of played, so the sound does not start on this call.
  if (m_lpDSBuffer->Play(0, 0, m_bLoop ? DSBPLAY_LOOPING : 0) == DSERR_BUFFERLOST) return Restore();
  return 0;
}

int CSound::Replay() {
  // Pauses nest: Pause, Pause leaves a count of 2; the first Replay brings it to 1 and does
  // nothing, the second reaches 0 and resumes where the buffer stopped.
  if (m_nPauseCount == 0) return 0;
  if (--m_nPauseCount > 0) return 0;
  if (!m_lpDSBuffer) return 1;
  return m_lpDSBuffer->Play(0, 0, m_bLoop ? DSBPLAY_LOOPING : 0);
}

int CSound::Stop() {
  if (!IsPlay()) return 0;
  const long v = GetVolume();
  // The step spreads v + 10000 over 25 fade steps: with v = 0 it is 400, so by t = 25 the volume
  // would reach -10000.
  const long step = (v + 10000) / 25;
  // A falling volume over the fade's length, sleeping between steps instead of spinning.
  CElapsedTimer timer;
  DWORD t = 0;
  do {
    SetVolume(v - step * (long)t);
    Sleep(1);
    t = timer.GetElapsed();
  } while (t < kStopFadeMs);
  // Silenced before Stop and set back to v afterwards, so the next Play starts at the old level.
  SetVolume(DSBVOLUME_MIN);
  m_lpDSBuffer->Stop();
  SetVolume(v);
  m_lpDSBuffer->SetCurrentPosition(0);
  return 0;
}

int CSound::Pause() {
  if (m_nPauseCount > 0) ++m_nPauseCount;
  if (IsPlay()) {
    m_nPauseCount = 1;
    return m_lpDSBuffer->Stop();
  }
  return 0;
}

bool CSound::IsPlay() {
  if (!m_lpDSBuffer) return false;
  DWORD status = 0;
  return SUCCEEDED(m_lpDSBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CSound::GetLoopMode() { return m_bLoop; }

int CSound::SetLoopMode(bool loop) {
  m_bLoop = loop;
  return 0;
}

long CSound::GetCurrentPos() {
  if (!m_lpDSBuffer || !m_dwAvgBytesPerSec) return -1;
  DWORD play = 0, write = 0;
  if (FAILED(m_lpDSBuffer->GetCurrentPosition(&play, &write))) return -1;
  // For example, a play cursor at 88200 bytes with 176400 bytes a second gives 500 ms.
  return (long)((unsigned long long)play * 1000 / m_dwAvgBytesPerSec);
}

int CSound::SetCurrentPos(long ms) {
  if (!m_lpDSBuffer || !m_dwAvgBytesPerSec) return -1;
  // Computed in 64 bits; an offset beyond 32 bits is refused before reaching the buffer.
  const unsigned long long bytes = (unsigned long long)(DWORD)ms * m_dwAvgBytesPerSec / 1000;
  if (bytes > 0xFFFFFFFFull) return DSERR_INVALIDPARAM;
  return m_lpDSBuffer->SetCurrentPosition((DWORD)bytes);
}

long CSound::GetLength() { return m_lLength; }

int CSound::SetVolume(long volume) {
  if (!m_lpDSBuffer) return 1;
  return m_lpDSBuffer->SetVolume((LONG)volume);
}

long CSound::GetVolume() {
  if (!m_lpDSBuffer) return 1;
  LONG v = 0;
  if (FAILED(m_lpDSBuffer->GetVolume(&v))) {
    ErrorLog.Out(SJ("CSound::GetVolumeに失敗"));
    return 0;
  }
  return v;
}

long CSound::GetFrequency() {
  if (!m_lpDSBuffer) return -1;
  DWORD f = 0;
  if (FAILED(m_lpDSBuffer->GetFrequency(&f))) return -2;
  return (long)f;
}

int CSound::SetFrequency(DWORD frequency) {
  if (!m_lpDSBuffer) return 1;
  // 0 is passed through unchecked; any other value must lie within the DirectSound frequency
  // range.
  if (frequency != 0 && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) return 2;
  return FAILED(m_lpDSBuffer->SetFrequency(frequency)) ? 2 : 0;
}

void CSound::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CSound::GetReaderFactory() { return m_lpReaderFactory; }
