/*
 * Plays numbered sound effects from a load cache, each entry holding a request counter that Update
 * reads once per frame. A plain request sets the counter to the hold; Update starts the effect on
 * seeing that value and counts it down to zero, so further requests during the countdown are
 * ignored. A negative counter holds the repeats still to play: Update waits until the effect
 * stops, advances the entry's pause counter, and starts it again at the counter's end while
 * stepping the request toward zero. Flush starts anything pending at once and clears every
 * request.
 */
#include "engine/sound/CSELoader.h"

#include <climits>

CSELoader::CSELoader()
    : m_bDisabled(0), m_nHold(5), m_lpReaderFactory(new CPCMReaderFactory), m_lpSoundListener(new ISoundListener) {}

CSELoader::~CSELoader() {
  FreeAll();
  m_lpSoundListener.Release();
  m_lpReaderFactory.Release();
}

int CSELoader::InnerLoad(int n) { return m_sounds.Load(n, m_lpList[n].name, m_lpReaderFactory); }

int CSELoader::InnerRelease(int n) {
  m_sounds.Delete(n);
  return 0;
}

void CSELoader::AllocEntries() {
  // A negative count is treated as zero, so the arrays are emptied instead of sized from a wrapped
  // value.
  const size_t count = (size_t)std::max(m_nCount, 0);
  m_sounds.Resize(count);
  m_anRequest.Alloc((uint32_t)count);
  m_aRepeat.Alloc((uint32_t)count);
  // INT_MAX as the bound zeroes every request, since no release number exceeds it.
  ClearRequests(INT_MAX);
}

void CSELoader::FreeAll() {
  // Releases through the cache only when there are entries and a loaded-flag array to consult.
  if (m_nCount > 0 && m_abLoaded.get()) ReleaseAllByNumber(INT_MAX);
  m_sounds.Clear();
  m_anRequest.Free();
  m_aRepeat.Free();
}

void CSELoader::FreeEntries() { FreeAll(); }

CSound* CSELoader::GetSound(int n) {
  if (!IsValidEntry(n, "CSELoader::GetSound")) return nullptr;
  Load(n, -1);
  // Touching an entry restarts its idle count, so IncIdle's aging begins again.
  m_anIdle[n] = 0;
  return m_sounds.Get(n);
}

void CSELoader::Start(int n) {
  if (m_lpSoundListener.get()) m_lpSoundListener->OnPlay(n);
  if (CSound* s = GetSound(n)) s->Play();
}

void CSELoader::Update() {
  if (m_bDisabled || !m_anRequest.get()) return;
  for (int n = 0; n < m_nCount && n < (int)m_sounds.size(); ++n) {
    int32_t& req = m_anRequest[n];
    // Starting before the decrement plays a fresh request now: with hold 5, Update starts the
    // effect and leaves 4, and Play calls during the next four Updates do nothing.
    if (req == m_nHold) Start(n);
    if (req > 0) {
      --req;
    } else if (req < 0) {
      CSound* s = GetSound(n);
      // A repeat waits for the current play to finish before its pause counter moves.
      if (s && s->IsPlay()) continue;
      CBoundedCounter& c = m_aRepeat[n];
      c.Inc(true);
      if (c.m_nCurrent == c.m_nEnd) {
        Start(n);
        // Raising the negative counter counts one repeat done; at 0 the entry is idle again.
        ++req;
        c.m_nCurrent = c.m_nStart;
        c.m_nSubStep = 0;
      }
    }
  }
}

void CSELoader::Flush() {
  if (m_bDisabled || !m_anRequest.get()) return;
  for (int n = 0; n < m_nCount && n < (int)m_sounds.size(); ++n) {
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
  // A playing effect is not requested again, but its loop mode is still set.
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
  // Zeroing the request also cancels any repeats still pending.
  m_anRequest[n] = 0;
}

void CSELoader::ClearRequests(int bound) {
  if (!m_anRequest.get()) return;
  for (int n = 0; n < m_nCount; ++n)
    if (m_anNumber[n] <= bound) m_anRequest[n] = 0;
}

bool CSELoader::IsPlay(int n) {
  if (!IsValidEntry(n, "CSELoader::IsPlay")) return false;
  // Unlike GetSound, this neither loads the entry nor resets its idle count.
  CSound* s = m_abLoaded[n] ? m_sounds.Get(n) : nullptr;
  return s && s->IsPlay();
}

void CSELoader::IncIdle() {
  for (int n = 0; n < m_nCount; ++n) {
    CSound* s = m_abLoaded[n] ? m_sounds.Get(n) : nullptr;
    bool playing = s && s->IsPlay();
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
