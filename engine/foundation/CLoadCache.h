#pragma once

#include "engine/foundation/COwnedArray.h"
#include "engine/foundation/CRingPtr.h"
#include "platform/win32types.h"

#include <cstdint>
#include <set>
#include <string>

// One entry of a list: a list ends at the first entry whose name is null or empty.
struct LoadCacheEntry {
  const char* name;
  int32_t number;  // release number
};

// Told before an entry is fetched; may change the index.
class CLoadCacheListener {
 public:
  virtual void OnGet(int* n) {}
  virtual ~CLoadCacheListener() = default;
};

// Base of the numbered caches: entry n is the n-th name of a list (usually a definition list
// file); the base keeps per entry whether it is loaded, a release number and an idle count,
// and a derived cache loads and frees the objects.
//
// Definition list: one name per line up to the first blank, then an optional signed number
// (0 when missing); empty lines and lines beginning with "//" are skipped; a line beginning
// with a blank ends the list; a line of more than 255 characters makes the whole list fail.
//
// Every per-entry operation checks its index: a number outside the list is an error-log line
// and a failure, never an access.
class CLoadCache {
 public:
  CLoadCache();
  // 0 done or refused (a list is set and it is not replaceable); 1 the file is unreadable or
  // holds an over-long line (the previous list stays).
  virtual int SetListFile(const std::string& name);
  // The table is used in place and must outlive the cache. 0.
  virtual int SetList(const LoadCacheEntry* list);
  // 0 loaded (or already loaded); InnerLoad's failure otherwise. The entry counts as loaded
  // either way, so a failed one is tried again only after it is released. 1 for an index
  // outside the list.
  virtual int Load(int n, int number = -1);
  virtual int Release(int n);
  // Releases entries first..end-1 whose release number is at most bound.
  virtual void ReleaseByNumber(int first, int end, int bound);
  virtual void ReleaseAllByNumber(int bound);
  // Releases entries first..end-1 whose idle count is at least bound.
  virtual void ReleaseIdle(int first, int end, int bound);
  virtual void ReleaseAllIdle(int bound);
  virtual void IncIdle();
  virtual int GetCount();
  virtual void SetListener(CRingPtr<CLoadCacheListener> listener);
  virtual CRingPtr<CLoadCacheListener> GetListener();
  virtual void SetReplaceable(bool bReplaceable);
  virtual ~CLoadCache();
  virtual void Resize(int count);

  // True when n is an entry of the list; otherwise logs one line naming the caller.
  bool IsValidEntry(int n, const char* who) const;
  // The file name of entry n as the list writes it; null outside the list.
  const char* GetEntryName(int n) const;
  // Entry n as a log line names it: "<list file>の<n>番の<name>", without the list file
  // for a list given as a table; a missing file is then traced to the list that names it.
  std::string DescribeEntry(int n) const;
  // The code the cached loaders answer when the file itself cannot be read (or is refused as
  // outside the program's folder): the line that names the file says all, with no code.
  static constexpr int kFailedUnreadable = 1;
  // "<entry>の読み込みに失敗", with the code behind it unless it is kFailedUnreadable: another
  // failure gives its code.
  std::string DescribeFailure(int n, int code) const;

 protected:
  virtual int InnerRelease(int n) = 0;
  // Loads entry n from m_lpList[n].name; 0 on success. On failure it must leave no object.
  virtual int InnerLoad(int n) = 0;
  virtual void AllocEntries() = 0;  // sizes the derived storage to m_nCount
  virtual void FreeEntries() = 0;   // frees every derived object and the storage
  // True the first time this cache is asked for n outside its list: a number fetched every
  // frame is logged once per list, not once a frame.
  bool IsFirstOutside(int n);

  int m_nCount;
  const LoadCacheEntry* m_lpList;
  COwnedArray<BYTE> m_abLoaded;
  COwnedArray<int32_t> m_anNumber;
  COwnedArray<int32_t> m_anIdle;
  COwnedArray<LoadCacheEntry> m_aListEntries;
  COwnedArray<std::string> m_astrListNames;
  BYTE m_bReplaceable;
  CRingPtr<CLoadCacheListener> m_lpListener;
  std::set<int> m_sOutsideReported;
  // The list file the entries come from; empty for a list given as a table.
  std::string m_strListFile;
};
