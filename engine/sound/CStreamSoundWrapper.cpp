/*
 * Drives an IStreamSound from the main thread by keeping its own playing and paused flags and a
 * pause position. Every position change works by stopping the stream and setting its start
 * position before the next stream Play. Stop fades the volume out first and then restores the
 * stored volume, so the next play starts at the level last set.
 */
#include "engine/sound/CStreamSoundWrapper.h"

#include "engine/foundation/CElapsedTimer.h"
#include "platform/kernel.h"

CStreamSoundWrapper::CStreamSoundWrapper()
    : m_Stream(CreateStreamSound()),
      m_lpReaderFactory(new CPCMReaderFactory),
      m_bLoop(false),
      m_bPlaying(false),
      m_bPaused(false),
      m_lPausePos(0),
      m_lVolume(0) {
  m_Stream->SetReaderFactory(m_lpReaderFactory);
}

CStreamSoundWrapper::~CStreamSoundWrapper() {
  Stop();
  m_strFileName.clear();
  m_Stream->Release();
  m_lpReaderFactory.Release();
  m_Stream.Reset();
}

int CStreamSoundWrapper::Open(const char* fileName) {
  Stop();
  bool opened = m_Stream->Open(fileName ? fileName : "", m_bLoop);
  m_strFileName = fileName ? fileName : "";
  // SetCurrentPos finds nothing playing after the Stop above, so this only rewinds the start
  // position to 0.
  SetCurrentPos(0);
  return opened ? 0 : 1;
}

int CStreamSoundWrapper::Close() {
  Stop();
  m_strFileName.clear();
  return m_Stream->Release();
}

int CStreamSoundWrapper::Play() {
  if (m_strFileName.empty()) return 2;
  if (m_bPaused) return Replay();
  if (m_bPlaying) Stop();
  // A play that IsPlay ended left the start position at the length, so the next Play rewinds to
  // the start instead of starting at the end.
  if (GetCurrentPos() == GetLength()) m_Stream->SetStartPos(0);
  m_bPlaying = m_Stream->Play();
  // The volume is applied again after the stream's Play.
  m_Stream->SetVolume(m_lVolume);
  m_bPaused = false;
  m_lPausePos = 0;
  return m_bPlaying ? 0 : 1;
}

int CStreamSoundWrapper::Replay() {
  if (m_bPlaying || !m_bPaused) return 99;
  // The stream was already stopped by Pause; stopping it again is harmless and puts it in a known
  // state before the start position is set.
  m_Stream->Stop();
  m_Stream->SetStartPos(m_lPausePos);
  m_bPlaying = m_Stream->Play();
  m_Stream->SetVolume(m_lVolume);
  m_bPaused = false;
  m_lPausePos = 0;
  return m_bPlaying ? 0 : 1;
}

int CStreamSoundWrapper::Pause() {
  if (!m_bPlaying || m_bPaused) return 99;
  // The position is read before Stop, while the feeder still tracks the play cursor.
  m_lPausePos = m_Stream->GetCurrentPos();
  bool stopped = m_Stream->Stop();
  m_Stream->SetStartPos(m_lPausePos);
  m_bPlaying = false;
  m_bPaused = true;
  return stopped ? 0 : 1;
}

int CStreamSoundWrapper::Stop() {
  const long v = m_lVolume;
  if (m_bPlaying) {
    // The volume falls linearly to silence over the fade, sleeping between steps.
    const long step = (v + 10000) / (long)kStopFadeMs;
    CElapsedTimer timer;
    DWORD t = 0;
    do {
      m_Stream->SetVolume(v - step * (long)t);
      Sleep(1);
      t = timer.GetElapsed();
    } while (t < kStopFadeMs);
  }
  // Silence before the stream stops, even when nothing was fading.
  m_Stream->SetVolume(-10000);
  bool stopped = m_Stream->Stop();
  m_Stream->SetVolume(v);
  m_bPlaying = false;
  m_bPaused = false;
  m_Stream->SetStartPos(0);
  return stopped ? 1 : 0;
}

bool CStreamSoundWrapper::IsPlay() {
  if (m_bLoop || !m_bPlaying) return m_bPlaying;
  long length = m_Stream->GetLength();
  long pos = m_Stream->GetCurrentPos();
  // Within 100 ms of the length the play counts as ended; a stream whose feeder has
  // already stopped has ended too.
  if ((pos - length >= -100 && pos - length <= 100) || !m_Stream->IsPlay()) {
    Stop();
    // This makes GetCurrentPos report the end, which Play then detects.
    m_Stream->SetStartPos(length);
  }
  return m_bPlaying;
}

int CStreamSoundWrapper::SetLoopMode(bool loop) {
  m_bLoop = loop;
  m_Stream->SetLoopMode(loop);
  return 0;
}

long CStreamSoundWrapper::GetCurrentPos() {
  if (m_bPlaying) return m_Stream->GetCurrentPos();
  if (m_bPaused) return m_lPausePos;
  return m_Stream->GetStartPos();
}

int CStreamSoundWrapper::SetCurrentPos(long ms) {
  long length = GetLength();
  // The position is clamped to 0 through the length, e.g. -5 becomes 0.
  if (ms > length) ms = length;
  if (ms < 0) ms = 0;
  // While paused only the stored position moves; Replay resumes from it.
  if (m_bPaused) {
    m_lPausePos = ms;
    return 0;
  }
  // IsPlay can itself stop a play that has reached its end; in that case the play is not
  // restarted.
  bool wasPlaying = IsPlay();
  Stop();
  m_Stream->SetStartPos(ms);
  if (wasPlaying) Play();
  return 0;
}

int CStreamSoundWrapper::SetVolume(long volume) {
  m_lVolume = volume;
  return m_Stream->SetVolume(volume);
}

void CStreamSoundWrapper::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) {
  m_lpReaderFactory = factory;
  m_Stream->SetReaderFactory(m_lpReaderFactory);
}
