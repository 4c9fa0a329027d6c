// Shift-JIS (CP932) conversions. Source files are UTF-8; every string the system
// reads, shows or logs is Shift-JIS.
#pragma once

#include <string>
#include <string_view>

// Converts a UTF-8 literal once and returns the cached Shift-JIS bytes (valid for the process).
const char* SJ(const char* utf8);

// Whole-string conversions. Bytes that do not convert become "?" (to Shift-JIS) or U+FFFD (to UTF-8).
std::string Utf8ToSjis(std::string_view utf8);
std::string SjisToUtf8(std::string_view sjis);

// True when b starts a two-byte Shift-JIS character.
inline bool IsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
