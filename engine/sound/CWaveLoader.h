#pragma once

#include "engine/foundation/CLoadCache.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CSound.h"
#include "engine/sound/CSoundTable.h"

#include <vector>

// Plain numbered whole sounds that the game fetches by number and plays itself.
class CWaveLoader : public CLoadCache {
 public:
  CWaveLoader();
  ~CWaveLoader() override;

  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory);
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory();

  // Entry n's sound; null outside the list or when it cannot be loaded.
  CSound* GetSound(int n);

 protected:
  int InnerRelease(int n) override;
  int InnerLoad(int n) override;
  void AllocEntries() override;
  void FreeEntries() override;

 private:
  void FreeAll();

  CSoundTable m_sounds;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
};
