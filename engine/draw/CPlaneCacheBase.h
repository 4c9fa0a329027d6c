// The numbered picture cache as the game holds it: the load cache plus the two plane slots.
#pragma once

#include "engine/foundation/CLoadCache.h"

class CFastPlane;

class CPlaneCacheBase : public CLoadCache {
 public:
  CPlaneCacheBase() = default;
  ~CPlaneCacheBase() override = default;

  // The picture of entry n, loaded on first use; owned by the cache (not to be kept past a
  // release). Null when n is outside the list or the picture could not be loaded.
  virtual CFastPlane* GetPlane(int n) = 0;
  // A colour key every picture loaded from now on receives.
  virtual void SetColorKey(int r, int g, int b) = 0;
};
