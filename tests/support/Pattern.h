#pragma once

#include <string>

// Whole-string match against a POSIX extended regular expression. Kept out of line:
// std::regex costs tens of seconds of compile time per test file.
bool MatchesPattern(const std::string& text, const std::string& pattern);
