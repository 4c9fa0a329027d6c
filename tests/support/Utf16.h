#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A UTF-8 text as a file written in UTF-16: little- or big-endian, with or without its
// byte-order mark. For tests that hand the game a file in the wrong encoding.
inline std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian, bool mark) {
  std::string out;
  auto unit = [&](uint32_t u) {
    const char lo = char(u & 0xFF), hi = char((u >> 8) & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  if (mark) unit(0xFEFF);
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = (unsigned char)utf8[i];
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | ((unsigned char)utf8[i + k] & 0x3F);
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 | (c >> 10));
      unit(0xDC00 | (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}
