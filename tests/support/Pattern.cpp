/*
 * Matches the whole text against a POSIX extended pattern; a pattern that fails to compile matches
 * nothing.
 */
#include "tests/support/Pattern.h"

#include <regex.h>

bool MatchesPattern(const std::string& text, const std::string& pattern) {
  regex_t re;
  if (regcomp(&re, ("^(" + pattern + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
  bool ok = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&re);
  return ok;
}
