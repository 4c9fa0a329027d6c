/*
 * Keeps a read cursor over a borrowed markup text and the font size of the format in force.
 * SetText puts the start and the cursor on the text together; GetPos, SetPos and GetLineAt measure
 * from that start, and SetPos keeps the cursor within the string. SetFontSize clamps the size to 1
 * to kMaxFontSize and derives the line height from it.
 */
#include "engine/text/CTextSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

CTextSource::CTextSource()
    : m_nWidth(640),
      m_nLineSpace(2),
      m_nLineHeight(30),
      m_nCharSpace(4),
      m_dwShadowColor((COLORREF)-1),
      m_nBaseSize(28),
      m_nFace(0),
      m_nSize(28),
      m_dwColor(0xFFFFFF),
      m_bHeldSize(false),
      m_bBold(false),
      m_bItalic(false),
      m_bUnderline(false),
      m_bStrikeOut(false),
      m_nAlign(eTextAlign_Left),
      m_nVAlign(eTextVAlign_Bottom),
      m_nLine(1),
      m_lpCur(nullptr),
      m_lpStart(nullptr) {}

CTextSource::~CTextSource() = default;

void CTextSource::SetText(const char* text) { m_lpStart = m_lpCur = text; }

int CTextSource::GetPos() const {
  if (!m_lpStart || !m_lpCur) return 0;
  return (int)(m_lpCur - m_lpStart);
}

void CTextSource::SetPos(int n) {
  if (!m_lpStart) return;
  size_t len = std::strlen(m_lpStart);
  if (n < 0) n = 0;
  // With the text "abc", n = 10 leaves the cursor on the terminator, at offset 3.
  m_lpCur = m_lpStart + ((size_t)n < len ? (size_t)n : len);
}

int CTextSource::ClampFontSize(long long n) {
  if (n < 1) return 1;
  if (n > kMaxFontSize) return kMaxFontSize;
  return (int)n;
}

void CTextSource::SetFontSize(int n) {
  // For example, n = 0 becomes 1 and n = 600 becomes 512.
  m_nBaseSize = m_nSize = ClampFontSize(n);
  m_bHeldSize = false;
  // A line space from a layout may be anything an int holds.
  m_nLineHeight = (int)std::clamp((long long)m_nSize + m_nLineSpace, (long long)INT_MIN, (long long)INT_MAX);
}

int CTextSource::GetLineAt(const char* pos) const {
  if (!m_lpStart || !pos || pos < m_lpStart) return 0;
  int line = 1;
  for (const char* q = m_lpStart; q < pos; ++q) {
    // A terminator before pos means pos lies past the text's end.
    if (*q == '\0') return 0;
    // CR LF, a lone CR and a lone LF each end one line.
    if (*q == '\n' || (*q == '\r' && q[1] != '\n')) ++line;
  }
  return line;
}
