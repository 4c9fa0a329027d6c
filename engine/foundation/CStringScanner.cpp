/*
 * Reads tokens in place from a text through one shared cursor. Each reader first skips blanks with
 * SkipSpace and then moves the cursor only past what it accepted; a missing closing quote is the
 * exception and leaves the cursor at the text's end.
 */
#include "engine/foundation/CStringScanner.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/TextScan.h"
#include "platform/sjis.h"


char CStringScanner::SkipSpace() {
  if (!m_lpCursor) return 0;
  while (*m_lpCursor == '\t' || *m_lpCursor == ' ' || *m_lpCursor == ',') ++m_lpCursor;
  return *m_lpCursor;
}

bool CStringScanner::MatchKeyword(const char* keyword) {
  if (!m_lpCursor || !keyword) return false;
  SkipSpace();
  size_t n = 0;
  if (!textscan::MatchPrefix(m_lpCursor, keyword, &n)) return false;
  m_lpCursor += n;
  return true;
}

int CStringScanner::GetNum(int* value) {
  if (!m_lpCursor) return 1;
  SkipSpace();
  // The cursor is left on the first non-blank until a number is known to start here, so a rejected
  // character can still be read by another reader.
  const char* p = m_lpCursor;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p < '0' || *p > '9') {
    return 1;
  }
  const int v = textscan::ReadDigits(p, negative);
  m_lpCursor = p;
  if (value) *value = v;
  return 0;
}

int CStringScanner::GetQuotedString(std::string& out) {
  if (!m_lpCursor) return 1;
  if (SkipSpace() != '"') return 2;
  // The scan steps by CharLen, so p and every cut made below fall on character boundaries.
  const char* start = m_lpCursor + 1;
  const char* p = start;
  while (*p && *p != '"') p += textscan::CharLen(p);
  if (*p != '"') {
    m_lpCursor = p;
    return 3;
  }
  size_t kept = 0;
  const size_t n = size_t(p - start);
  // Whole characters are taken while they still fit in kMaxQuoted bytes. For 300 bytes of two-byte
  // characters, kept stops at 254, because the next character would reach 256.
  while (kept < n) {
    size_t len = textscan::CharLen(start + kept);
    if (kept + len > kMaxQuoted) break;
    kept += len;
  }
  if (kept < n) {
    ErrorLog.Out(SJ("CStringScanner::GetQuotedStringで%u文字の文字列を%u文字に切り詰めた"),
                 (unsigned)n, (unsigned)kept);
  }
  out.assign(start, kept);
  // The closing quote is skipped, so the next read starts after it.
  m_lpCursor = p + 1;
  return 0;
}
