/*
 * Caches numbered whole sounds in a CSoundTable that is sized to the list and loaded per entry
 * with the loader's reader factory.
 */
#include "engine/sound/CWaveLoader.h"

#include <climits>

CWaveLoader::CWaveLoader() : m_lpReaderFactory(new CPCMReaderFactory) {}

CWaveLoader::~CWaveLoader() {
  FreeAll();
  m_lpReaderFactory.Release();
}

int CWaveLoader::InnerLoad(int n) { return m_sounds.Load(n, m_lpList[n].name, m_lpReaderFactory); }

int CWaveLoader::InnerRelease(int n) {
  m_sounds.Delete(n);
  return 0;
}

void CWaveLoader::AllocEntries() {
  // A negative count gives an empty table.
  const size_t count = (size_t)std::max(m_nCount, 0);
  m_sounds.Resize(count);
}

void CWaveLoader::FreeAll() {
  // Releasing through the cache keeps its loaded flags in step; Clear then drops the slots
  // themselves.
  if (m_nCount > 0 && m_abLoaded.get()) ReleaseAllByNumber(INT_MAX);
  m_sounds.Clear();
}

void CWaveLoader::FreeEntries() { FreeAll(); }

CSound* CWaveLoader::GetSound(int n) {
  if (!IsValidEntry(n, "CWaveLoader::GetSound")) return nullptr;
  if (Load(n, -1) != 0) return nullptr;
  // Fetching an entry counts as using it, so its idle count restarts at zero.
  m_anIdle[n] = 0;
  return m_sounds.Get(n);
}

void CWaveLoader::SetReaderFactory(CRingPtr<CPCMReaderFactory> factory) { m_lpReaderFactory = factory; }

CRingPtr<CPCMReaderFactory> CWaveLoader::GetReaderFactory() { return m_lpReaderFactory; }
