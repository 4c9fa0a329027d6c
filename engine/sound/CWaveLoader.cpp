#include "engine/sound/CWaveLoader.h"

#include <climits>

CWaveLoader::CWaveLoader() : m_lpReaderFactory(new CPCMReaderFactory) {}

CWaveLoader::~CWaveLoader() {
  FreeAll();
  m_lpReaderFactory.Release();
}

void CWaveLoader::DeleteSound(int n) {
  Entry& e = m_aSound[n];
  if (e.owner) delete e.sound;
  e = Entry();
}

int CWaveLoader::InnerLoad(int n) {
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

int CWaveLoader::InnerRelease(int n) {
  DeleteSound(n);
  return 0;
}

void CWaveLoader::AllocEntries() {
  const size_t count = (size_t)std::max(m_nCount, 0);
  for (size_t n = count; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.resize(count);
}

void CWaveLoader::FreeAll() {
  if (m_nCount > 0 && m_abLoaded.get()) ReleaseAllByNumber(INT_MAX);
  for (size_t n = 0; n < m_aSound.size(); ++n) DeleteSound((int)n);
  m_aSound.clear();
}

void CWaveLoader::FreeEntries() { FreeAll(); }

CSound* CWaveLoader::GetSound(int n) {
  if (!IsValidEntry(n, "CWaveLoader::GetSound")) return nullptr;
  if (Load(n, -1) != 0) return nullptr;
  m_anIdle[n] = 0;
  return m_aSound[n].sound;
}

void CWaveLoader::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CWaveLoader::GetReaderFactory() { return m_lpReaderFactory; }
