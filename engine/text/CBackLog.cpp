#include "engine/text/CBackLog.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/TextScan.h"
#include "platform/sjis.h"

#include <cstring>
#include <iterator>

namespace {

// A page's source co-owns the page's text, so a source handed out lives on with its text
// after the backlog has dropped the page.
class CBackLogSource : public CTextSource {
 public:
  CBackLogSource(const CTextSource& format, const CRingArray<char>& text) : CTextSource(format), m_Text(text) {
    SetText(m_Text.get());
  }

 private:
  CRingArray<char> m_Text;
};

}  // namespace

CBackLog::CBackLog() : m_itCursor(m_Pages.end()), m_bEnable(true), m_bBrowsing(false), m_nMaxPage(100) {}

CBackLog::~CBackLog() = default;

void CBackLog::Clear() {
  m_Pages.clear();
  m_itCursor = m_Pages.end();
  SetBrowsing(false);
}

bool CBackLog::CursorOnOldest() const {
  return m_Pages.empty() || m_itCursor == m_Pages.end() || std::next(m_itCursor) == m_Pages.end();
}

bool CBackLog::HasOlderPage() const {
  if (!m_bBrowsing) return m_Pages.size() >= 2;
  return !CursorOnOldest();
}

int CBackLog::PrevPage() {
  if (!m_bBrowsing) m_itCursor = m_Pages.begin();
  if (CursorOnOldest()) return 1;
  ++m_itCursor;
  m_bBrowsing = true;
  return 0;
}

int CBackLog::SkipPage(int n) {
  if (!m_bBrowsing) m_itCursor = m_Pages.begin();
  for (int i = 0; i < n; ++i) {
    if (CursorOnOldest()) return 1;
    ++m_itCursor;
  }
  m_bBrowsing = true;
  return 0;
}

int CBackLog::NextPage() {
  if (!m_bBrowsing) return 1;
  if (m_itCursor == m_Pages.end() || m_itCursor == m_Pages.begin()) {
    m_itCursor = m_Pages.begin();
    return 2;
  }
  --m_itCursor;
  return m_itCursor == m_Pages.begin() ? 2 : 0;
}

CRingPtr<CBackLogPage> CBackLog::GetPage() {
  if (m_itCursor == m_Pages.end()) return CRingPtr<CBackLogPage>();
  return *m_itCursor;
}

int CBackLog::AddPage(const CTextSource& from, const CTextSource* to) {
  if (!m_bEnable) return 0;
  const char* start = from.m_lpCur;
  if (!start) return 1;
  const char* end = nullptr;
  if (to) {
    end = to->m_lpCur;
    // The end must lie in the same text behind the start: no terminator in between.
    if (!end || end < start || std::memchr(start, '\0', (size_t)(end - start)) != nullptr) {
      ErrorLog.Out(SJ("CBackLog::AddPageでページの終わりが始まりと同じ文字列の後ろにない"));
      return 1;
    }
  } else {
    end = start;
    if (SkipToString(&end, "<HR>")) return 1;
  }
  const size_t length = (size_t)(end - start);
  CRingPtr<CBackLogPage> page(new CBackLogPage);
  if (length + 1 > UINT32_MAX || !page->m_Text.Alloc((uint32_t)(length + 1))) return 1;
  std::memcpy(page->m_Text.get(), start, length);
  page->m_lpSource.Reset(new CBackLogSource(from, page->m_Text));

  m_Pages.push_front(page);
  if ((int)m_Pages.size() > m_nMaxPage) {
    auto oldest = std::prev(m_Pages.end());
    // Never leave the cursor on a dropped page: it moves to the page that is now oldest.
    if (m_itCursor == oldest) m_itCursor = oldest == m_Pages.begin() ? m_Pages.end() : std::prev(oldest);
    m_Pages.erase(oldest);
  }
  return 0;
}
