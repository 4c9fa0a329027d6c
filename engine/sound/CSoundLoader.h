#pragma once

#include "engine/foundation/CLoadCache.h"
#include "engine/foundation/COwnedArray.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CAudioFader.h"
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/ISound.h"
#include "engine/sound/ISoundListener.h"

#include <vector>

// Numbered sounds of which one plays at a time (background music, voices): starting an
// entry stops the one before. Entries whose names end in "mid" play as MIDI; with the
// stream flag set the others are streamed, else they are whole sounds. Main thread only.
class CSoundLoader : public CLoadCache {
 public:
  // An empty fader pointer makes a new fader; otherwise the loader shares the given one.
  explicit CSoundLoader(CRingPtr<CAudioFader> fader = CRingPtr<CAudioFader>());
  ~CSoundLoader() override;

  int SetListFile(const std::string& name) override;
  // 1 when the list holds no entry, else 0.
  int SetList(const LoadCacheEntry* list) override;
  // Playing entries keep their idle counts.
  void IncIdle() override;

  virtual void SetReaderFactory(CRingPtr<CPCMReaderFactory> factory);
  virtual CRingPtr<CPCMReaderFactory> GetReaderFactory();
  virtual void SetSoundListener(CRingPtr<ISoundListener> listener);
  virtual CRingPtr<ISoundListener> GetSoundListener();

  // Entry n's sound, loaded on demand; null for a number outside the list.
  ISound* GetSound(int n);
  // Stops the current entry and starts n looping (or once); nothing when n is current.
  void PlayLoop(int n);
  void Play(int n);
  void StopCurrent();
  void ReplayLast();
  bool IsPlay(int n);
  CRingPtr<CAudioFader> GetFader() { return m_lpFader; }

  // Entries that are not MIDI become streamed sounds (the background-music cache).
  void SetStream(bool stream) { m_bStream = stream ? 1 : 0; }
  bool GetStream() const { return m_bStream != 0; }
  int GetCurrent() const { return m_nCurrent; }

 protected:
  int InnerRelease(int n) override;
  int InnerLoad(int n) override;
  void AllocEntries() override;
  void FreeEntries() override;

 private:
  struct Entry {
    bool owner = false;
    ISound* sound = nullptr;
  };
  void Start(int n, bool loop);
  void DeleteSound(int n);

  int m_nCurrent;
  int m_nRemembered;
  std::vector<Entry> m_aSound;
  COwnedArray<BYTE> m_abMIDI;
  CRingPtr<CAudioFader> m_lpFader;
  BYTE m_bDisabled;
  BYTE m_bStream;
  CRingPtr<CPCMReaderFactory> m_lpReaderFactory;
  CRingPtr<ISoundListener> m_lpSoundListener;
};
