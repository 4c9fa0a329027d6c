#pragma once

#include "engine/foundation/CBoundedCounter.h"
#include "engine/foundation/CLoadCache.h"
#include "engine/foundation/COwnedArray.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CSound.h"
#include "engine/sound/CSoundTable.h"
#include "engine/sound/ISoundListener.h"

#include <vector>

// Numbered sound effects whose play requests are recorded and started together once per
// frame (Update): an effect asked for again within its hold of a few frames starts once,
// and an effect can be repeated a number of times with pauses between. Main thread only.
class CSELoader : public CLoadCache {
 public:
  CSELoader();
  ~CSELoader() override;

  void IncIdle() override;

  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory);
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory();
  virtual void SetSoundListener(CRingPtr<ISoundListener> listener);
  virtual CRingPtr<ISoundListener> GetSoundListener();

  // Entry n's sound, loaded on demand; null outside the list or when it cannot be loaded.
  CSound* GetSound(int n);
  void Update();
  void Flush();
  void Play(int n);
  void PlayIfStopped(int n);
  void PlayLoopIfStopped(int n);
  // n plays count times, with a pause of interval Updates after each end.
  void PlayRepeat(int n, int count, int interval);
  void Stop(int n);
  // Clears the requests of the entries whose release number is at most bound.
  void ClearRequests(int bound);
  bool IsPlay(int n);

  // Updates during which a started effect is not started again (5; the game sets 3).
  // At least 1: a hold of 0 would match every idle entry.
  void SetHold(int hold) { m_nHold = hold < 1 ? 1 : hold; }
  int GetHold() const { return m_nHold; }

 protected:
  int InnerRelease(int n) override;
  int InnerLoad(int n) override;
  void AllocEntries() override;
  void FreeEntries() override;

 private:
  void Start(int n);
  void RequestIfStopped(int n, bool loop);
  void FreeAll();

  CSoundTable m_sounds;
  COwnedArray<int32_t> m_anRequest;
  COwnedArray<CBoundedCounter> m_aRepeat;
  BYTE m_bDisabled;
  int m_nHold;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
  CRingPtr<ISoundListener> m_lpSoundListener;
};
