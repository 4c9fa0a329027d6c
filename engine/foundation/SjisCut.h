// Cutting Shift-JIS text to a byte limit without splitting a double-byte character.
#pragma once

#include "platform/sjis.h"

#include <cstddef>
#include <cstring>
#include <string>

// The longest prefix of s[0, len) of at most max bytes that ends on a character boundary.
inline size_t SjisCutLength(const char* s, size_t len, size_t max) {
  if (len <= max) return len;
  size_t i = 0;
  while (i < len) {
    size_t step = (IsSjisLeadByte((unsigned char)s[i]) && i + 1 < len) ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

// As SjisCutLength, stopping also at the first CR or LF: what a log line, which is one line,
// may quote of a text.
inline size_t SjisLineCutLength(const char* s, size_t len, size_t max) {
  size_t line = 0;
  while (line < len && s[line] != '\r' && s[line] != '\n') ++line;
  return SjisCutLength(s, line, max);
}

// How much of a name, a label or a number a log line quotes: enough to find it, short enough
// that the line still says what is wrong within its length.
constexpr size_t kLogQuoteBytes = 64;

// The first line of s, at most max bytes, cut on a character boundary.
inline std::string SjisLineCut(const std::string& s, size_t max = kLogQuoteBytes) {
  return s.substr(0, SjisLineCutLength(s.data(), s.size(), max));
}

// Copies as much of s[0, len) as fits into a buffer of size bytes, NUL-terminated, cut on a
// character boundary; returns the bytes copied. A buffer of size 0 is left alone.
inline size_t SjisCopyToBuffer(char* buffer, size_t size, const char* s, size_t len) {
  if (!buffer || size == 0) return 0;
  size_t n = SjisCutLength(s, len, size - 1);
  memcpy(buffer, s, n);
  buffer[n] = '\0';
  return n;
}
