#include "engine/draw/CPlaneCache.h"

#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <climits>
#include <string>

CPlaneCache::CPlaneCache() : m_bColorKeySet(0), m_nKeyR(0), m_nKeyG(0), m_nKeyB(0) {}

CPlaneCache::~CPlaneCache() {
  ReleaseAllByNumber(INT_MAX);
  for (Entry& e : m_vEntries) FreeEntry(e);
  m_vEntries.clear();
}

void CPlaneCache::FreeEntry(Entry& e) {
  if (e.bOwner) delete e.pPlane;
  e = Entry{};
}

CFastPlane* CPlaneCache::GetPlane(int n) {
  if (m_lpListener) m_lpListener->OnGet(&n);
  if (n < 0 || n >= m_nCount || (size_t)n >= m_vEntries.size()) {
    // Drawn pictures are asked for every frame.
    if (IsFirstOutside(n)) ErrorLog.Out(SJ("CPlaneCache::GetPlaneで、番号(%d)がリストの範囲外(%d個)"), n, m_nCount);
    return nullptr;
  }
  // A picture that failed to load is an empty plane until its entry is released.
  Load(n, -1);
  m_anIdle[n] = 0;
  return m_vEntries[(size_t)n].pPlane;
}

void CPlaneCache::SetColorKey(int r, int g, int b) {
  m_nKeyR = r;
  m_nKeyG = g;
  m_nKeyB = b;
  m_bColorKeySet = 1;
}

int CPlaneCache::InnerLoad(int n) {
  if (n < 0 || (size_t)n >= m_vEntries.size() || !m_lpList) return 1;
  Entry& e = m_vEntries[(size_t)n];
  FreeEntry(e);
  e.pPlane = new CFastPlane;
  e.bOwner = 1;
  // Cached pictures are restored before the other planes after a display change. The plane's
  // layers keep a missing file to this line, which names the entry too.
  const char* name = m_lpList[n].name;
  const int r = CMissingFileLog::LoadOrLog(name, [&] { return e.pPlane->Load(name, 1); }, [&](int code) {
    ErrorLog.Out(SJ("CPlaneCache::InnerLoadで%s"), DescribeFailure(n, code).c_str());
  });
  // A failed entry keeps the empty plane: it is handed out (not loaded) until the release.
  if (r != 0) return r;
  // After the load, so that it replaces the key by position the load set.
  if (m_bColorKeySet) e.pPlane->SetColorKey(m_nKeyR, m_nKeyG, m_nKeyB);
  return 0;
}

int CPlaneCache::InnerRelease(int n) {
  if (n >= 0 && (size_t)n < m_vEntries.size()) FreeEntry(m_vEntries[(size_t)n]);
  return 0;
}

void CPlaneCache::AllocEntries() {
  const size_t count = m_nCount > 0 ? (size_t)m_nCount : 0;
  for (size_t i = count; i < m_vEntries.size(); ++i) FreeEntry(m_vEntries[i]);
  m_vEntries.resize(count);
}

void CPlaneCache::FreeEntries() {
  ReleaseAllByNumber(INT_MAX);
  for (Entry& e : m_vEntries) FreeEntry(e);
  m_vEntries.clear();
}
