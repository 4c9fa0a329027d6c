// The numbered cache of sprite characters: entry n is loaded from the sprite definition file
// named by line n of the sprite list on its first request.
#pragma once

#include "engine/foundation/CLoadCache.h"
#include "engine/foundation/COwnedArray.h"
#include "engine/sprite/CSpriteChara.h"

class CSpriteLoader : public CLoadCache {
 public:
  CSpriteLoader() = default;
  ~CSpriteLoader() override;
  CSpriteLoader(const CSpriteLoader&) = delete;
  CSpriteLoader& operator=(const CSpriteLoader&) = delete;

  // The motion table of entry n, loaded on first use; null when n is not an entry, the file
  // fails to load (tried again only after the entry is released) or it set no motion table.
  CSpriteMotion* GetSprite(int n);
  // Entry n, loaded or not; null when n is not an entry.
  CSpriteChara* GetSpriteChara(int n);

 protected:
  int InnerRelease(int n) override;
  int InnerLoad(int n) override;
  void AllocEntries() override;
  void FreeEntries() override;

 private:
  COwnedArray<CSpriteChara> m_aChara;
};
