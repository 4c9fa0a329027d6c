#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CBackLogPage.h"
#include "engine/text/CTextSource.h"

#include <list>

// The pages the player has read, newest first, to page back through.
class CBackLog {
 public:
  CBackLog();
  virtual ~CBackLog();

  virtual void SetEnable(bool enable) { m_bEnable = enable; }
  virtual void SetBrowsing(bool browsing) { m_bBrowsing = browsing; }
  virtual void SetMaxPage(int n) { m_nMaxPage = n; }
  virtual bool IsEnable() { return m_bEnable; }
  virtual bool IsBrowsing() { return m_bBrowsing; }
  virtual int GetMaxPage() { return m_nMaxPage; }
  virtual void Clear();
  // 0 moved one page older; 1 there is none.
  virtual int PrevPage();
  // 0 moved one page newer; 1 not browsing; 2 the cursor is (now) on the newest page.
  virtual int NextPage();
  // 0 moved n pages older; 1 the oldest page was reached first.
  virtual int SkipPage(int n);
  // The page under the cursor; empty when there is none.
  virtual CRingPtr<CBackLogPage> GetPage();
  // Stores the markup from from's cursor to to's cursor (without to: to just behind the
  // next "<HR>") with from's format. 0 stored or storing off; 1 no page end.
  virtual int AddPage(const CTextSource& from, const CTextSource* to);

  int GetPageCount() const { return (int)m_Pages.size(); }
  // Whether PrevPage would move: from the page on screen (the newest, when not browsing)
  // or from the cursor there is an older page.
  bool HasOlderPage() const;

  std::list<CRingPtr<CBackLogPage>> m_Pages;
  std::list<CRingPtr<CBackLogPage>>::iterator m_itCursor;
  bool m_bEnable;
  bool m_bBrowsing;
  int m_nMaxPage;

 private:
  bool CursorOnOldest() const;
};
