#include "engine/sound/CSELoader.h"

#include <climits>

CSELoader::CSELoader()
    : m_bDisabled(0), m_nHold(5), m_lpReaderFactory(new CPCMReaderFactory), m_lpSoundListener(new ISoundListener) {}

CSELoader::~CSELoader() {
  FreeAll();
  m_lpSoundListener.Release();
  m_lpReaderFactory.Release();
}

void CSELoader::DeleteSound(int n) {
  Entry& e = m_aSound[n];
  if (e.owner) delete e.sound;
  e = Entry();
}

int CSELoader::InnerLoad(int n) {
  DeleteSound(n);
  CSound* sound = new CSound;
  sound->SetReaderFactory(m_lpReaderFactory);
  int result = sound->Load(m_lpList[n].name ? m_lpList[n].name : "");
  if (result != 0) {
    // The cache retries an entry whose load failed, so it keeps no object for it.
    delete sound;
    return result;
  }
  m_aSound[n].owner = true;
  m_aSound[n].sound = sound;
  return 0;
}

int CSELoader::InnerRelease(int n) {
  DeleteSound(n);
  return 0;
}

void CSELoader::AllocEntries() {
  const size_t count = (size_t)std::max(m_nCount, 0);
  for (size_t n = count; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.resize(count);
  m_anRequest.Alloc((uint32_t)count);
  m_aRepeat.Alloc((uint32_t)count);
  ClearRequests(INT_MAX);
}

void CSELoader::FreeAll() {
  if (m_nCount > 0 && m_abLoaded.get()) ReleaseAllByNumber(INT_MAX);
  for (size_t n = 0; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.clear();
  m_anRequest.Free();
  m_aRepeat.Free();
}

void CSELoader::FreeEntries() { FreeAll(); }

CSound* CSELoader::GetSound(int n) {
  if (!IsValidEntry(n, "CSELoader::GetSound")) return nullptr;
  Load(n, -1);
  m_anIdle[n] = 0;
  return m_aSound[n].sound;
}

void CSELoader::Start(int n) {
  if (m_lpSoundListener.get()) m_lpSoundListener->OnPlay(n);
  if (CSound* s = GetSound(n)) s->Play();
}

void CSELoader::Update() {
  if (m_bDisabled || !m_anRequest.get()) return;
  for (int n = 0; n < m_nCount && n < (int)m_aSound.size(); ++n) {
    int32_t& req = m_anRequest[n];
    if (req == m_nHold) Start(n);
    if (req > 0) {
      --req;
    } else if (req < 0) {
      CSound* s = GetSound(n);
      if (s && s->IsPlay()) continue;
      CBoundedCounter& c = m_aRepeat[n];
      c.Inc(true);
      if (c.m_nCurrent == c.m_nEnd) {
        Start(n);
        ++req;
        c.m_nCurrent = c.m_nStart;
        c.m_nSubStep = 0;
      }
    }
  }
}

void CSELoader::Flush() {
  if (m_bDisabled || !m_anRequest.get()) return;
  for (int n = 0; n < m_nCount && n < (int)m_aSound.size(); ++n) {
    if (m_anRequest[n] == m_nHold) Start(n);
    m_anRequest[n] = 0;
  }
}

void CSELoader::Play(int n) {
  if (m_bDisabled || !IsValidEntry(n, "CSELoader::Play")) return;
  if (m_anRequest[n] == 0) m_anRequest[n] = m_nHold;
  if (CSound* s = GetSound(n)) s->SetLoopMode(false);
}

void CSELoader::RequestIfStopped(int n, bool loop) {
  if (m_bDisabled || !IsValidEntry(n, loop ? "CSELoader::PlayLoopIfStopped" : "CSELoader::PlayIfStopped")) return;
  CSound* s = GetSound(n);
  if (m_anRequest[n] == 0 && !(s && s->IsPlay())) m_anRequest[n] = m_nHold;
  if (s) s->SetLoopMode(loop);
}

void CSELoader::PlayIfStopped(int n) { RequestIfStopped(n, false); }

void CSELoader::PlayLoopIfStopped(int n) { RequestIfStopped(n, true); }

void CSELoader::PlayRepeat(int n, int count, int interval) {
  if (m_bDisabled || !IsValidEntry(n, "CSELoader::PlayRepeat")) return;
  // A count of 0 or less repeats nothing; a negative pause is no pause.
  m_anRequest[n] = count > 0 ? -count : 0;
  if (interval < 0) interval = 0;
  CBoundedCounter& c = m_aRepeat[n];
  c.m_nStart = 0;
  c.m_nEnd = interval;
  c.m_nStep = 1;
  c.m_nSubStep = 0;
  c.m_nCurrent = interval;
  if (CSound* s = GetSound(n)) s->SetLoopMode(false);
}

void CSELoader::Stop(int n) {
  if (!IsValidEntry(n, "CSELoader::Stop")) return;
  if (CSound* s = GetSound(n)) s->Stop();
  m_anRequest[n] = 0;
}

void CSELoader::ClearRequests(int bound) {
  if (!m_anRequest.get()) return;
  for (int n = 0; n < m_nCount; ++n)
    if (m_anNumber[n] <= bound) m_anRequest[n] = 0;
}

bool CSELoader::IsPlay(int n) {
  if (!IsValidEntry(n, "CSELoader::IsPlay")) return false;
  if (!m_abLoaded[n] || !m_aSound[n].sound) return false;
  return m_aSound[n].sound->IsPlay();
}

void CSELoader::IncIdle() {
  for (int n = 0; n < m_nCount; ++n) {
    bool playing = n < (int)m_aSound.size() && m_abLoaded[n] && m_aSound[n].sound && m_aSound[n].sound->IsPlay();
    if (!playing) m_anIdle[n]++;
  }
}

void CSELoader::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CSELoader::GetReaderFactory() { return m_lpReaderFactory; }

void CSELoader::SetSoundListener(CRingPtr<ISoundListener> listener) {
  m_lpSoundListener = listener;
  if (m_lpSoundListener.get()) m_lpSoundListener->m_lpLoader = this;
}

CRingPtr<ISoundListener> CSELoader::GetSoundListener() { return m_lpSoundListener; }
