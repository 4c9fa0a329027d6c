/*
 * Implements the cursor scanners and the textscan helpers. Every walk advances by CharLen, so a
 * trail byte is never matched as a blank, quote, separator or search start. Find is the shared
 * search under SkipToString and CopyToString. The number readers go through ReadSignedDigits and
 * ReadDigits, which clamp to INT_MAX or INT_MIN. PastIntText lets a caller tell a clamped value
 * from one written exactly. Readers report small result codes and leave the cursor where scanning
 * stopped.
 */
#include "engine/foundation/TextScan.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

using textscan::CharLen;

namespace {

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sign and digits at p. Returns false when no digit followed.
bool ReadSignedDigits(const char*& p, int* value) {
  bool negative = false;
  // The sign is consumed even when no digit follows, so "-x" moves the cursor one byte and reports
  // no digits.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* digits = p;
  *value = textscan::ReadDigits(p, negative);
  return p != digits;
}

// The first occurrence of str at a character start, or null.
const char* Find(const char* p, const char* str) {
  const size_t n = std::strlen(str);
  for (; *p; p += CharLen(p)) {
    if (std::strncmp(p, str, n) == 0) return p;
  }
  // An empty str matches at the first position, because a 0-byte strncmp is 0. On empty text, this
  // line returns the end.
  return n == 0 ? p : nullptr;
}

}  // namespace

int textscan::ReadDigits(const char*& p, bool negative) {
  // The magnitude stops growing once past the int range; every digit is still consumed.
  const uint64_t limit = negative ? uint64_t(INT_MAX) + 1 : uint64_t(INT_MAX);
  uint64_t v = 0;
  for (; IsDigit(*p); ++p) {
    // Testing before the multiply keeps v at most limit * 10 + 9, well inside 64 bits.
    if (v <= limit) v = v * 10 + uint64_t(*p - '0');
  }
  if (v > limit) v = limit;
  // Negating in 64 bits keeps -2147483648 representable before the cast.
  return negative ? int(-int64_t(v)) : int(v);
}

std::string textscan::PastIntText(const char* p) {
  if (!p) return std::string();
  while (IsBlank(*p) || *p == ',' || *p == '"') ++p;
  const char* start = p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  while (*p == '0') ++p;
  const char* digits = p;
  while (IsDigit(*p)) ++p;
  const size_t n = size_t(p - digits);
  // Without leading zeros, ten digits compare as text against the limit.
  const char* limit = negative ? "2147483648" : "2147483647";
  // For example "2147483648" has ten digits above the positive limit text and is past.
  // "-2147483648" equals its limit and is not.
  const bool past = n > 10 || (n == 10 && std::strncmp(digits, limit, 10) > 0);
  // The returned text starts at the sign and keeps any leading zeros.
  return past ? std::string(start, p) : std::string();
}

std::string textscan::PastIntRead(const char* at, int v) {
  // Only a held value can come from text beyond the range, so other values skip the rescan. An
  // INT_MAX written exactly gives an empty string.
  return v == INT_MAX || v == INT_MIN ? PastIntText(at) : std::string();
}

bool textscan::MatchPrefix(const char* p, const char* keyword, size_t* length) {
  size_t i = 0;
  while (keyword[i]) {
    unsigned char k = (unsigned char)keyword[i];
    if (p[i] == '\0') return false;
    // Checking p[i] for NUL above makes p[i + 1] readable here.
    if (CharLen(keyword + i) == 2) {
      // A double-byte character matches byte for byte: its trail byte is no letter.
      if (p[i] != keyword[i] || p[i + 1] != keyword[i + 1]) return false;
      i += 2;
      continue;
    }
    if (std::toupper((unsigned char)p[i]) != std::toupper(k)) return false;
    ++i;
  }
  *length = i;
  return true;
}

bool MatchKeyword(const char** cursor, const char* keyword) {
  if (!cursor || !*cursor || !keyword) return false;
  const char* p = *cursor;
  while (IsBlank(*p)) ++p;
  size_t n = 0;
  if (!textscan::MatchPrefix(p, keyword, &n)) return false;
  *cursor = p + n;
  return true;
}

int SkipToString(const char** cursor, const char* str) {
  if (!cursor || !*cursor || !str) return 1;
  const char* hit = Find(*cursor, str);
  if (!hit) return 1;
  *cursor = hit + std::strlen(str);
  return 0;
}

int CopyToString(const char** cursor, const char* str, char* dest, size_t destSize) {
  if (!cursor || !*cursor || !str) return 1;
  const char* start = *cursor;
  const char* hit = Find(start, str);
  if (!hit) return 1;
  const size_t n = size_t(hit - start);
  // Requiring n < destSize leaves room for the NUL.
  if (dest && n < destSize) {
    std::memcpy(dest, start, n);
    dest[n] = '\0';
    *cursor = hit + std::strlen(str);
    return 0;
  }
  if (dest && destSize > 0) {
    // Only whole characters are kept: with destSize 4, "ab" followed by a double-byte character
    // keeps 2 bytes, not 3.
    size_t kept = 0;
    while (kept < n) {
      size_t len = CharLen(start + kept);
      if (kept + len > destSize - 1) break;
      kept += len;
    }
    std::memcpy(dest, start, kept);
    dest[kept] = '\0';
  }
  // The log gives the length that was needed and the room that was available.
  ErrorLog.Out(SJ("CopyToStringで%u文字の文字列が%u文字のバッファに入りきらない"), (unsigned)n,
               (unsigned)(destSize ? destSize - 1 : 0));
  return 2;
}

int SkipSpace(const char** cursor) {
  if (!cursor || !*cursor) return 1;
  const char* p = *cursor;
  while (IsBlank(*p)) ++p;
  *cursor = p;
  // Also returns 1 when only blanks were left, yet the cursor still moves past them.
  return *p == '\0' ? 1 : 0;
}

int SkipSpaceComma(const char** cursor) {
  if (!cursor || !*cursor) return 1;
  const char* p = *cursor;
  while (IsBlank(*p) || *p == ',') ++p;
  *cursor = p;
  return *p == '\0' ? 1 : 0;
}

int GetNum(const char** cursor, int* value) {
  if (SkipSpace(cursor)) return -1;
  const char* p = *cursor;
  int v = 0;
  bool digits = ReadSignedDigits(p, &v);
  // With no digits, value is still written, as 0.
  if (value) *value = v;
  *cursor = p;
  return digits ? 0 : 1;
}

int GetQuotedNum(const char** cursor, int* value) {
  if (SkipSpace(cursor)) return -1;
  const char* p = *cursor;
  // Without an opening quote, the cursor stays on the first non-blank byte.
  if (*p != '"') return 3;
  ++p;
  int v = 0;
  bool digits = ReadSignedDigits(p, &v);
  if (value) *value = v;
  // Without a closing quote, the cursor stays where the digits stopped, on the offending byte.
  if (*p != '"') {
    *cursor = p;
    return 3;
  }
  *cursor = p + 1;
  return digits ? 0 : 1;
}

int GetQuotedColor(const char** cursor, DWORD* color) {
  if (SkipSpace(cursor)) return -1;
  const char* p = *cursor;
  if (*p != '"') return 3;
  // Without "#", the cursor moves past the opening quote only.
  if (p[1] != '#') {
    *cursor = p + 1;
    return 3;
  }
  p += 2;
  const char* digits = p;
  uint32_t v = 0;
  // Any count of hex digits is taken; past eight, the earliest ones shift out of 32 bits.
  for (int h; (h = HexValue(*p)) >= 0; ++p) v = (v << 4) | uint32_t(h);
  if (*p != '"') {
    *cursor = p;
    return 3;
  }
  *cursor = p + 1;
  // Swaps the red and blue bytes, so "#112233" becomes 0x00332211. Bits above 24 are dropped.
  if (color) *color = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16);
  return p != digits ? 0 : 1;
}

std::string GetWord(const char** cursor) {
  if (!cursor || !*cursor) return std::string();
  const char* start = *cursor;
  const char* p = start;
  while (*p && !IsBlank(*p)) p += CharLen(p);
  *cursor = p;
  return std::string(start, p);
}

std::string GetString(const char** cursor) {
  if (SkipSpace(cursor)) return std::string();
  const char* p = *cursor;
  // Unquoted text falls back to GetWord from the first non-blank byte.
  if (*p != '"') return GetWord(cursor);
  const char* start = ++p;
  while (*p && *p != '"') p += CharLen(p);
  std::string out(start, p);
  // An unterminated string runs to the end of the text, and the cursor stops on the NUL.
  if (*p == '"') ++p;
  *cursor = p;
  return out;
}

int GetListNum(const char** cursor, int* value, bool fieldMode) {
  if (!cursor || !*cursor) return 1;
  if (!fieldMode) {
    // Outside field mode, commas and blanks before the number are skipped, so "1,,2" reads 1 and
    // then 2.
    if (SkipSpaceComma(cursor)) return 1;
    return GetNum(cursor, value) == 0 ? 0 : 2;
  }
  // In field mode the cursor must already stand on the field. A separator here is an empty field,
  // read as 0 and consumed.
  if (**cursor == ',' || **cursor == '\t') {
    if (value) *value = 0;
    ++*cursor;
    return 0;
  }
  // GetNum still skips blanks first, and its -1 for end of text is reported as 2.
  int result = GetNum(cursor, value);
  // Only one separator is consumed, so a following separator reads as an empty field on the next
  // call.
  if (**cursor == ',' || **cursor == '\t') ++*cursor;
  return result == 0 ? 0 : 2;
}

void ExpandNewlineEscapes(char* text) {
  if (!text) return;
  char* out = text;
  for (const char* p = text; *p;) {
    // Writing never overtakes reading, since each step writes at most as many bytes as it reads.
    if (p[0] == '\\' && p[1] == 'n') {
      *out++ = '\n';
      p += 2;
      continue;
    }
    // A double-byte character whose trail byte is a backslash stays whole.
    size_t len = CharLen(p);
    for (size_t i = 0; i < len; ++i) *out++ = *p++;
  }
  *out = '\0';
}
