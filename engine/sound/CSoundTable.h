#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CSound.h"

#include <cstddef>
#include <vector>

// The whole sounds of a numbered cache, one slot per list entry, owned by the table.
class CSoundTable {
 public:
  CSoundTable() = default;
  ~CSoundTable() { Clear(); }
  CSoundTable(const CSoundTable&) = delete;
  CSoundTable& operator=(const CSoundTable&) = delete;

  // Replaces slot n with the sound loaded from name; returns CSound::Load's result. A failed
  // load leaves the slot empty: the cache retries such an entry, so it keeps no object for it.
  int Load(int n, const char* name, CRingPtr<CPCMReaderFactory> factory);
  void Delete(int n);
  // Keeps count slots, deleting the sounds of the ones that go.
  void Resize(size_t count);
  void Clear();
  CSound* Get(int n) const {
    return n >= 0 && (size_t)n < m_aSound.size() ? m_aSound[(size_t)n] : nullptr;
  }
  size_t size() const { return m_aSound.size(); }

 private:
  std::vector<CSound*> m_aSound;
};
