/*
 * Converts between UTF-8 and Shift-JIS (iconv's CP932) through one shared iconv loop that
 * substitutes a replacement for what it cannot convert instead of stopping. SJ caches converted
 * literals behind a mutex, so callers get pointers they may keep for the process's life.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace {

// Converts one character at a time on failure so that a bad byte never stops the rest.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    size_t badInputLen) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  // Without such an iconv conversion the input comes back unchanged.
  if (cd == (iconv_t)-1) return std::string(in);
  out.reserve(in.size() * 2 + 4);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof(buf);
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, (size_t)(dst - buf));
    if (r == (size_t)-1) {
      // E2BIG only means buf filled after converting what fit; other errors skip a byte and reset
      // the converter.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip the offending byte(s)
      out.append(bad);
      size_t skip = std::min(left, badInputLen);
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?", 1); }

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1);
}

const char* SJ(const char* utf8) {
  static std::mutex m;
  // Never freed, and map entries keep their address as the map grows, so returned pointers stay
  // valid.
  static auto* cache = new std::unordered_map<std::string, std::string>;
  std::lock_guard<std::mutex> lock(m);
  auto it = cache->find(utf8);
  if (it != cache->end()) return it->second.c_str();
  auto res = cache->emplace(utf8, Utf8ToSjis(utf8));
  return res.first->second.c_str();
}
