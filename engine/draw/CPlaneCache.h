// Pictures by number: entry n of the definition list is loaded into a plane of its own on
// first request and deleted when the entry is released (by number, release number or idle
// count).
#pragma once

#include "engine/draw/CPlaneCacheBase.h"
#include "platform/win32types.h"

#include <vector>

class CPlaneCache : public CPlaneCacheBase {
 public:
  CPlaneCache();
  ~CPlaneCache() override;
  CPlaneCache(const CPlaneCache&) = delete;
  CPlaneCache& operator=(const CPlaneCache&) = delete;

  CFastPlane* GetPlane(int n) override;
  void SetColorKey(int r, int g, int b) override;

 protected:
  int InnerRelease(int n) override;
  int InnerLoad(int n) override;
  void AllocEntries() override;
  void FreeEntries() override;

 private:
  struct Entry {
    BYTE bOwner = 0;
    CFastPlane* pPlane = nullptr;
  };
  void FreeEntry(Entry& e);

  std::vector<Entry> m_vEntries;
  BYTE m_bColorKeySet;
  int m_nKeyR;
  int m_nKeyG;
  int m_nKeyB;
};
