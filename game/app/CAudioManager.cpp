#include "game/app/CAudioManager.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <string>

namespace {
// Track 1 of a game disc holds data and track 2 the first piece of music.
constexpr int kFirstMusicTrack = 2;

// The line of a failed fetch. A missing file is logged once a run: the lists load it again
// after each release, and a failed entry answers every fetch until then without trying it.
void LogFetchFailure(CLoadCache& loader, int n, bool missing, const char* byNumber, const char* byFile) {
  const char* name = loader.GetEntryName(n);
  if (!name) {
    ErrorLog.Out(byNumber, n);
    return;
  }
  if (missing ? CMissingFileLog::Report(name) : !CMissingFileLog::IsReported(name)) ErrorLog.Out(byFile, n, name);
}

// Entry n of a list, fetched with its file held: the sound layers below keep a missing file to
// the manager's line, which names the number and the file. Logged when it gave no sound, and in
// a music or voice list (streamed) also when its file is missing: there a missing file still
// gives an entry, a sound that plays nothing.
template <class Loader>
auto FetchLogged(Loader& loader, int n, bool streamed, const char* byNumber, const char* byFile)
    -> decltype(loader.GetSound(n)) {
  const char* name = loader.GetEntryName(n);
  const auto held = CMissingFileLog::LoadHeld(name ? name : "", [&] { return loader.GetSound(n); });
  if (held.result == nullptr || (streamed && held.missing))
    LogFetchFailure(loader, n, held.missing, byNumber, byFile);
  return held.result;
}
}  // namespace

CAudioManager::CAudioManager()
    : m_BGMLoader(CRingPtr<CAudioFader>()),
      m_VoiceLoader(CRingPtr<CAudioFader>()),
      m_nBGMNo(-1),
      m_nVoiceNo(-1),
      m_nCDDrive(0),
      m_nOpenCDDrive(0),
      m_nBGMMode(BGM_WAVE),
      m_bVoice(1),
      m_bSE(1),
      m_nBGMVolume(kMaxVolume),
      m_nVoiceVolume(kMaxVolume),
      m_nSEVolume(kMaxVolume),
      m_bCDOpen(false) {}

CAudioManager::~CAudioManager() {
  if (m_bCDOpen) m_CDDA.Close();
}

int CAudioManager::VolumeToCentiBel(int volume) {
  if (volume < 0) volume = 0;
  if (volume > kMaxVolume) volume = kMaxVolume;
  return (1000 * volume - 10000) / 3;
}

// The volume is set even at 10 (full), so that an entry loaded earlier at a lower
// volume plays at full volume again once the user turns it up.
void CAudioManager::ApplyVolume(ISound* sound, int volume) { sound->SetVolume(VolumeToCentiBel(volume)); }

// ---- background music

int CAudioManager::BGMLoad(int n) {
  if (m_nBGMMode != BGM_WAVE) return 0;
  ISound* sound = FetchLogged(m_BGMLoader, n, true, SJ("CAudioManager::BGMLoadで、BGMNo(%d)の読み込みに失敗"),
                                SJ("CAudioManager::BGMLoadで、BGMNo(%d)の%sの読み込みに失敗"));
  if (sound == nullptr) return 1;
  ApplyVolume(sound, m_nBGMVolume);
  return 0;
}

int CAudioManager::PlayBGM(int n, bool loop) {
  switch (m_nBGMMode) {
    case BGM_WAVE:
      if (BGMLoad(n) != 0) return 1;
      m_nBGMNo = n;
      if (loop)
        m_BGMLoader.PlayLoop(n);
      else
        m_BGMLoader.Play(n);
      return 0;
    case BGM_CDDA:
      return PlayCDTrack(n, loop);
    default:
      return 0;
  }
}

int CAudioManager::PlayCDTrack(int n, bool loop) {
  if (!m_bCDOpen || m_nOpenCDDrive != m_nCDDrive) {
    if (m_bCDOpen) m_CDDA.Close();
    std::string drive;
    if (m_nCDDrive >= 1 && m_nCDDrive <= 26) drive = std::string(1, (char)('A' + m_nCDDrive - 1));
    m_bCDOpen = m_CDDA.Open(drive) == 0;
    if (!m_bCDOpen) return 1;
    m_nOpenCDDrive = m_nCDDrive;
  }
  if (!m_Mixer.IsOpened()) m_Mixer.Open();
  if (m_Mixer.IsOpened()) m_Mixer.SetVolume(CAudioMixer::LINE_CDAUDIO, m_nBGMVolume * 0.1, 0);
  m_CDDA.SetLoopMode(loop);
  if (m_CDDA.PlayTrack(n + kFirstMusicTrack) != 0) return 1;
  m_nBGMNo = n;
  return 0;
}

int CAudioManager::BGMPlay(int n) { return PlayBGM(n, true); }

int CAudioManager::BGMPlayOnce(int n) { return PlayBGM(n, false); }

int CAudioManager::BGMResume() {
  if (m_nBGMNo == -1) return 0;
  return BGMPlay(m_nBGMNo);
}

int CAudioManager::BGMStop() {
  if (m_nBGMNo == -1) return 0;
  if (m_nBGMMode == BGM_WAVE)
    m_BGMLoader.StopCurrent();
  else if (m_nBGMMode == BGM_CDDA && m_bCDOpen)
    m_CDDA.Stop();
  return 0;
}

int CAudioManager::BGMRelease() {
  if (m_nBGMMode == BGM_WAVE) m_BGMLoader.ReleaseAllByNumber(0);
  return 0;
}

int CAudioManager::BGMFadeOut(int ms) {
  if (m_nBGMMode != BGM_WAVE) return 0;
  CRingPtr<CAudioFader> fader = m_BGMLoader.GetFader();
  if (fader.get() == nullptr) return 1;
  return fader->FadeOut(CAudioMixer::LINE_WAVEOUT, ms < 0 ? 0 : (DWORD)ms) == 0 ? 0 : 1;
}

int CAudioManager::BGMFadeCancel() {
  if (m_nBGMMode != BGM_WAVE) return 0;
  CRingPtr<CAudioFader> fader = m_BGMLoader.GetFader();
  if (fader.get() == nullptr) return 1;
  return fader->CancelFade(CAudioMixer::LINE_WAVEOUT) == 0 ? 0 : 1;
}

int CAudioManager::SetBGMVolume(int centiBel) {
  if (m_nBGMNo == -1 || m_nBGMMode != BGM_WAVE) return 0;
  ISound* sound = m_BGMLoader.GetSound(m_nBGMNo);
  if (sound == nullptr) return 1;
  sound->SetVolume(centiBel);
  return 0;
}

// ---- voices

int CAudioManager::VoiceLoad(int n) {
  if (!m_bVoice) return 0;
  ISound* sound = FetchLogged(m_VoiceLoader, n, true, SJ("CAudioManager::VoiceLoadで、VoiceNo(%d)の読み込みに失敗"),
                                SJ("CAudioManager::VoiceLoadで、VoiceNo(%d)の%sの読み込みに失敗"));
  if (sound == nullptr) return 1;
  ApplyVolume(sound, m_nVoiceVolume);
  return 0;
}

int CAudioManager::VoicePlay(int n) {
  if (!m_bVoice) return 0;
  if (VoiceLoad(n) != 0) return 1;
  m_nVoiceNo = n;
  m_VoiceLoader.Play(n);
  return 0;
}

int CAudioManager::VoiceStop() {
  if (m_bVoice && m_nVoiceNo != -1) m_VoiceLoader.StopCurrent();
  return 0;
}

bool CAudioManager::IsVoicePlay(int n) {
  if (!m_bVoice) return false;
  ISound* sound = m_VoiceLoader.GetSound(n);
  return sound != nullptr && sound->IsPlay();
}

int CAudioManager::VoiceRelease() {
  if (m_bVoice) m_VoiceLoader.ReleaseAllByNumber(0);
  return 0;
}

// ---- plain sounds

int CAudioManager::SoundLoad(int n) {
  if (!m_bSE) return 0;
  CSound* sound = FetchLogged(m_SoundLoader, n, false, SJ("CAudioManager::SoundLoadで、SoundNo(%d)の読み込みに失敗"),
                              SJ("CAudioManager::SoundLoadで、SoundNo(%d)の%sの読み込みに失敗"));
  if (sound == nullptr) return 1;
  ApplyVolume(sound, m_nSEVolume);
  return 0;
}

int CAudioManager::SoundPlay(int n) {
  if (!m_bSE) return 0;
  if (SoundLoad(n) != 0) return 1;
  m_SoundLoader.GetSound(n)->Play();
  return 0;
}

int CAudioManager::SoundStop(int n) {
  if (!m_bSE) return 0;
  CSound* sound = m_SoundLoader.GetSound(n);
  if (sound == nullptr) return 1;
  sound->Stop();
  return 0;
}

int CAudioManager::SoundRelease() {
  m_SoundLoader.ReleaseAllByNumber(0);
  return 0;
}

// ---- sound effects

int CAudioManager::SELoad(int n) {
  if (!m_bSE) return 0;
  CSound* sound = FetchLogged(m_SELoader, n, false, SJ("CAudioManager::SELoadで、SENo(%d)の読み込みに失敗"),
                              SJ("CAudioManager::SELoadで、SENo(%d)の%sの読み込みに失敗"));
  if (sound == nullptr) return 1;
  ApplyVolume(sound, m_nSEVolume);
  return 0;
}

int CAudioManager::SEPlay(int n) {
  if (!m_bSE) return 0;
  if (SELoad(n) != 0) return 1;
  m_SELoader.PlayIfStopped(n);
  return 0;
}

int CAudioManager::SEReplay(int n) {
  if (!m_bSE) return 0;
  if (SELoad(n) != 0) return 1;
  m_SELoader.Play(n);
  return 0;
}

int CAudioManager::SEPlayLoop(int n) {
  if (!m_bSE) return 0;
  if (SELoad(n) != 0) return 1;
  m_SELoader.PlayLoopIfStopped(n);
  return 0;
}

int CAudioManager::SEPlayRepeat(int n, int count, int interval) {
  if (!m_bSE) return 0;
  if (SELoad(n) != 0) return 1;
  m_SELoader.PlayRepeat(n, count, interval);
  return 0;
}

// Through the cache, so that a request still pending cannot start the effect again.
int CAudioManager::SEStop(int n) {
  if (!m_bSE) return 0;
  if (m_SELoader.GetSound(n) == nullptr) return 1;
  m_SELoader.Stop(n);
  return 0;
}

int CAudioManager::SEFlush() {
  if (m_bSE) m_SELoader.Flush();
  return 0;
}

int CAudioManager::SERelease() {
  m_SELoader.ReleaseAllByNumber(0);
  return 0;
}
