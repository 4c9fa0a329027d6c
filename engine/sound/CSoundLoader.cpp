/*
 * Keeps one sound per list entry, created on first use as a MIDI sound for names whose suffix is
 * mid in any case, a whole-buffer sound, or a stream wrapper when streaming is set, and tracks a
 * single current entry. Starting another entry stops the current one and cancels the fader's fades
 * first. Sounds the loader created are deleted by it; an entry not marked as owner is only
 * forgotten.
 */
#include "engine/sound/CSoundLoader.h"

#include "engine/foundation/FilePath.h"
#include "engine/sound/CMIDISound.h"
#include "engine/sound/CSound.h"
#include "engine/sound/CStreamSoundWrapper.h"

CSoundLoader::CSoundLoader(CRingPtr<CAudioFader> fader)
    : m_nCurrent(-1),
      m_nRemembered(-1),
      m_bDisabled(0),
      m_bStream(0),
      m_lpReaderFactory(new CPCMReaderFactory),
      m_lpSoundListener(new ISoundListener) {
  // A null fader is replaced with a new one, so the loader starts with a fader either way.
  if (fader.get())
    m_lpFader = fader;
  else
    m_lpFader.Reset(new CAudioFader);
}

CSoundLoader::~CSoundLoader() {
  m_lpSoundListener.Release();
  m_lpReaderFactory.Release();
  m_lpFader.Release();
  m_abMIDI.Free();
  for (size_t n = 0; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.clear();
}

int CSoundLoader::SetListFile(const std::string& name) { return CLoadCache::SetListFile(name); }

int CSoundLoader::SetList(const LoadCacheEntry* list) {
  CLoadCache::SetList(list);
  // With no entries the MIDI flags are left as they were and 1 is returned.
  if (m_nCount <= 0) return 1;
  m_abMIDI.Alloc((uint32_t)m_nCount);
  for (int n = 0; n < m_nCount; ++n) {
    // A null name is read as empty, so it has no suffix.
    std::string suffix = GetSuffix(m_lpList[n].name ? m_lpList[n].name : "");
    ToLower(suffix);
    m_abMIDI[n] = suffix == "mid" ? 1 : 0;
  }
  return 0;
}

void CSoundLoader::DeleteSound(int n) {
  Entry& e = m_aSound[n];
  // Only owned sounds are deleted; resetting the entry clears both fields either way.
  if (e.owner) delete e.sound;
  e = Entry();
}

int CSoundLoader::InnerLoad(int n) {
  ISound* sound;
  if (m_abMIDI.get() && m_abMIDI[n]) {
    sound = new CMIDISound;
  } else if (!m_bStream) {
    CSound* s = new CSound;
    s->SetReaderFactory(m_lpReaderFactory);
    sound = s;
  } else {
    CStreamSoundWrapper* s = new CStreamSoundWrapper;
    s->SetReaderFactory(m_lpReaderFactory);
    sound = s;
  }
  // Any sound already in the slot is dropped before the new one takes it.
  DeleteSound(n);
  m_aSound[n].owner = true;
  m_aSound[n].sound = sound;
  // A file that does not open leaves a sound that plays nothing; callers check what they need.
  sound->Open(m_lpList[n].name);
  // The entry counts as loaded even when Open failed.
  m_abLoaded[n] = 1;
  return 0;
}

int CSoundLoader::InnerRelease(int n) {
  DeleteSound(n);
  if (n == m_nCurrent) m_nCurrent = -1;
  return 0;
}

void CSoundLoader::AllocEntries() {
  // Shrinking deletes the sounds beyond the new count before resize drops their slots.
  for (size_t n = (size_t)std::max(m_nCount, 0); n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.resize((size_t)std::max(m_nCount, 0));
}

void CSoundLoader::FreeEntries() {
  for (size_t n = 0; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.clear();
  m_nCurrent = -1;
}

ISound* CSoundLoader::GetSound(int n) {
  if (!IsValidEntry(n, "CSoundLoader::GetSound")) return nullptr;
  if (!m_aSound[n].sound) InnerLoad(n);
  m_anIdle[n] = 0;
  return m_aSound[n].sound;
}

void CSoundLoader::Start(int n, bool loop) {
  // Asking for the current entry does nothing, so it keeps playing without a restart, even with
  // another loop mode.
  if (n == m_nCurrent) return;
  // A number from a scenario outside the list plays nothing and leaves the current entry.
  if (!IsValidEntry(n, loop ? "CSoundLoader::PlayLoop" : "CSoundLoader::Play")) return;
  StopCurrent();
  ISound* sound = GetSound(n);
  sound->SetLoopMode(loop);
  m_nCurrent = n;
  // When disabled the entry still becomes current, but it is neither reported nor played.
  if (m_bDisabled) return;
  if (m_lpSoundListener.get()) m_lpSoundListener->OnPlay(n);
  sound->Play();
}

void CSoundLoader::PlayLoop(int n) { Start(n, true); }

void CSoundLoader::Play(int n) { Start(n, false); }

void CSoundLoader::StopCurrent() {
  m_nRemembered = -1;
  if (m_nCurrent < 0) return;
  // The range check covers a current number left from a larger list.
  if (m_nCurrent < (int)m_aSound.size() && m_aSound[m_nCurrent].sound) m_aSound[m_nCurrent].sound->Stop();
  if (m_lpFader.get()) m_lpFader->CancelAllFades();
  m_nCurrent = -1;
}

void CSoundLoader::ReplayLast() {
  // The remembered entry is used up: it becomes current and is forgotten even when nothing
  // replays.
  m_nCurrent = m_nRemembered;
  m_nRemembered = -1;
  if (m_nCurrent < 0 || m_bDisabled) return;
  ISound* sound = GetSound(m_nCurrent);
  if (!sound) return;
  sound->Replay();
  if (m_lpSoundListener.get()) m_lpSoundListener->OnReplay(m_nCurrent);
}

bool CSoundLoader::IsPlay(int n) {
  if (!IsValidEntry(n, "CSoundLoader::IsPlay")) return false;
  // Does not load the entry, unlike GetSound.
  if (!m_abLoaded[n] || !m_aSound[n].sound) return false;
  return m_aSound[n].sound->IsPlay();
}

void CSoundLoader::IncIdle() {
  for (int n = 0; n < m_nCount; ++n) {
    bool playing = m_abLoaded[n] && m_aSound[n].sound && m_aSound[n].sound->IsPlay();
    if (!playing) m_anIdle[n]++;
  }
}

void CSoundLoader::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CSoundLoader::GetReaderFactory() { return m_lpReaderFactory; }

void CSoundLoader::SetSoundListener(CRingPtr<ISoundListener> listener) {
  m_lpSoundListener = listener;
  if (m_lpSoundListener.get()) m_lpSoundListener->m_lpLoader = this;
}

CRingPtr<ISoundListener> CSoundLoader::GetSoundListener() { return m_lpSoundListener; }
