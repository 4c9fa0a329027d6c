#pragma once

class CLoadCache;

// Told about the plays of a sound cache. The default listener does nothing.
class ISoundListener {
 public:
  ISoundListener() : m_lpLoader(nullptr) {}
  virtual ~ISoundListener() {}
  // Just before entry n is started.
  virtual void OnPlay(int n) {}
  // After entry n was resumed.
  virtual void OnReplay(int n) {}

  // The cache this listener serves (set by the cache's SetSoundListener).
  CLoadCache* m_lpLoader;
};
