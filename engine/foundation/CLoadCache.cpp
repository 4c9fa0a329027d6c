#include "engine/foundation/CLoadCache.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/TextScan.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr DWORD kLineBufferSize = 256;

bool IsCommentOrEmpty(const char* line) {
  return line[0] == '\0' || (line[0] == '/' && line[1] == '/');
}

}  // namespace

CLoadCache::CLoadCache()
    : m_nCount(0), m_lpList(nullptr), m_bReplaceable(1), m_lpListener(new CLoadCacheListener) {}

CLoadCache::~CLoadCache() = default;

bool CLoadCache::IsValidEntry(int n, const char* who) const {
  if (n >= 0 && n < m_nCount) return true;
  ErrorLog.Out(SJ("CLoadCache::%sで、番号(%d)がリストの範囲外(%d個)"), who, n, m_nCount);
  return false;
}

const char* CLoadCache::GetEntryName(int n) const {
  if (n < 0 || n >= m_nCount || !m_lpList) return nullptr;
  return m_lpList[n].name;
}

std::string CLoadCache::DescribeEntry(int n) const {
  const char* name = GetEntryName(n);
  std::string place = m_strListFile.empty() ? std::string() : m_strListFile + SJ("の");
  return place + std::to_string(n) + SJ("番の") + (name ? name : "");
}

std::string CLoadCache::DescribeFailure(int n, int code) const {
  // Appended piece by piece: "(" + std::to_string(code) gives GCC 12 at -O2 a false -Wrestrict.
  std::string line = DescribeEntry(n) + SJ("の読み込みに失敗");
  if (code != kFailedUnreadable) {
    line += '(';
    line += std::to_string(code);
    line += ')';
  }
  return line;
}

bool CLoadCache::IsFirstOutside(int n) { return m_sOutsideReported.insert(n).second; }

int CLoadCache::SetListFile(const std::string& name) {
  if (m_nCount != 0 && !m_bReplaceable) return 0;
  CFileObject file;
  if (file.Read(name) != 0) {
    // Without this line a missing list shows only later, as numbers outside an empty list.
    ErrorLog.Out(SJ("CLoadCache::SetListFileで%sの読み込みに失敗"), name.c_str());
    return 1;
  }

  char line[kLineBufferSize];
  int count = 0;
  for (;;) {
    int r = file.ReadLineBuffer(line, sizeof(line));
    if (r == 1) break;
    if (r != 0) {
      ErrorLog.Out(SJ("CLoadCache::SetListFileで%sに255文字を超える行がある"), name.c_str());
      return 1;
    }
    if (!IsCommentOrEmpty(line)) ++count;
  }

  COwnedArray<LoadCacheEntry> entries;
  COwnedArray<std::string> names;
  if (!entries.Alloc((uint32_t)count + 1) || (count > 0 && !names.Alloc((uint32_t)count)))
    return 1;
  file.Rewind();
  int n = 0;
  int lineNo = 0;
  while (n < count && file.ReadLineBuffer(line, sizeof(line)) == 0) {
    ++lineNo;
    if (IsCommentOrEmpty(line)) continue;
    const char* cursor = line;
    names[n] = GetWord(&cursor);
    int number = 0;
    const char* at = cursor;
    if (GetNum(&cursor, &number) != 0) number = 0;
    const std::string past = textscan::PastIntRead(at, number);
    if (!past.empty()) {
      ErrorLog.Out(SJ("CLoadCache::SetListFileで%sの%d行目の数%sがintの範囲外"), name.c_str(), lineNo, past.c_str());
    }
    entries[n].name = names[n].c_str();
    entries[n].number = number;
    ++n;
  }
  entries[n].name = nullptr;
  entries[n].number = 0;

  // The old list lives until the new one is in place: the derived FreeEntries that runs
  // inside SetList may still look at the old names.
  COwnedArray<LoadCacheEntry> oldEntries;
  COwnedArray<std::string> oldNames;
  oldEntries = m_aListEntries;
  oldNames = m_astrListNames;
  m_aListEntries = entries;
  m_astrListNames = names;
  SetList(m_aListEntries.get());
  m_strListFile = name;
  return 0;
}

int CLoadCache::SetList(const LoadCacheEntry* list) {
  if (m_nCount != 0 && !m_bReplaceable) return 0;
  int count = 0;
  while (list && list[count].name && list[count].name[0]) ++count;
  // Resized before the list changes, so that FreeEntries sees the list it loaded from.
  Resize(count);
  m_lpList = list;
  m_strListFile.clear();
  for (int n = 0; n < count; ++n) {
    m_anNumber[n] = list[n].number;
    m_anIdle[n] = 0;
  }
  return 0;
}

void CLoadCache::Resize(int count) {
  FreeEntries();
  // A number past the old list may lie inside the new one, or past it again: told afresh.
  m_sOutsideReported.clear();
  m_abLoaded.Free();
  m_anNumber.Free();
  m_anIdle.Free();
  m_nCount = 0;
  if (count <= 0) return;
  if (!m_abLoaded.Alloc((uint32_t)count) || !m_anNumber.Alloc((uint32_t)count) ||
      !m_anIdle.Alloc((uint32_t)count)) {
    m_abLoaded.Free();
    m_anNumber.Free();
    m_anIdle.Free();
    return;
  }
  m_nCount = count;
  AllocEntries();
  memset(m_abLoaded.get(), 0, (size_t)count);
}

int CLoadCache::Load(int n, int number) {
  if (!IsValidEntry(n, "Load")) return 1;
  if (number != -1) {
    m_anNumber[n] = number;
    m_anIdle[n] = 0;
  }
  if (m_abLoaded[n]) return 0;
  // A failed entry stays marked too: a picture fetched every frame is tried (and logged) once,
  // and again only after the entry is released.
  m_abLoaded[n] = 1;
  return InnerLoad(n);
}

int CLoadCache::Release(int n) {
  if (!IsValidEntry(n, "Release")) return 1;
  if (!m_abLoaded[n]) return 0;
  m_abLoaded[n] = 0;
  m_anIdle[n] = 0;
  return InnerRelease(n);
}

void CLoadCache::ReleaseByNumber(int first, int end, int bound) {
  first = std::max(first, 0);
  end = std::min(end, m_nCount);
  for (int n = first; n < end; ++n)
    if (m_anNumber[n] <= bound) Release(n);
}

void CLoadCache::ReleaseAllByNumber(int bound) { ReleaseByNumber(0, m_nCount, bound); }

void CLoadCache::ReleaseIdle(int first, int end, int bound) {
  first = std::max(first, 0);
  end = std::min(end, m_nCount);
  for (int n = first; n < end; ++n)
    if (m_anIdle[n] >= bound) Release(n);
}

void CLoadCache::ReleaseAllIdle(int bound) { ReleaseIdle(0, m_nCount, bound); }

void CLoadCache::IncIdle() {
  for (int n = 0; n < m_nCount; ++n)
    if (m_anIdle[n] < INT_MAX) ++m_anIdle[n];
}

int CLoadCache::GetCount() { return m_nCount; }

void CLoadCache::SetListener(CRingPtr<CLoadCacheListener> listener) { m_lpListener = listener; }

CRingPtr<CLoadCacheListener> CLoadCache::GetListener() { return m_lpListener; }

void CLoadCache::SetReplaceable(bool bReplaceable) { m_bReplaceable = bReplaceable ? 1 : 0; }
