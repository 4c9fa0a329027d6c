/*
 * Holds one heap CSound per slot, null when empty; Load, Resize and Clear all free a slot's sound
 * through Delete before replacing or dropping it.
 */
#include "engine/sound/CSoundTable.h"

int CSoundTable::Load(int n, const char* name, CRingPtr<CPCMReaderFactory> factory) {
  // Delete ignores an out-of-range n, and here it empties the slot even when the load then fails.
  Delete(n);
  if (n < 0 || (size_t)n >= m_aSound.size()) return 1;
  CSound* sound = new CSound;
  sound->SetReaderFactory(factory);
  int result = sound->Load(name ? name : "");
  if (result != 0) {
    delete sound;
    return result;
  }
  m_aSound[(size_t)n] = sound;
  return 0;
}

void CSoundTable::Delete(int n) {
  if (n < 0 || (size_t)n >= m_aSound.size()) return;
  delete m_aSound[(size_t)n];
  m_aSound[(size_t)n] = nullptr;
}

void CSoundTable::Resize(size_t count) {
  for (size_t n = count; n < m_aSound.size(); ++n) Delete((int)n);
  m_aSound.resize(count, nullptr);
}

void CSoundTable::Clear() {
  for (size_t n = 0; n < m_aSound.size(); ++n) Delete((int)n);
  m_aSound.clear();
}
