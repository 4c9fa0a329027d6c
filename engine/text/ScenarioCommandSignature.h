#pragma once

#include <cstddef>
#include <string>

// A command tag's keyword and what it takes: one letter an argument, "n" a number, "o" an
// optional number (the first one missing ends the list), "*" one number or more, "l" a
// label, "t" a text.
struct ScenarioCommandSignature {
  const char* keyword;
  const char* args;
};

// The arguments of the keyword that is word (without regard to ASCII case), null when the
// table has none.
template <size_t N>
const char* FindCommandArgs(const ScenarioCommandSignature (&table)[N], const std::string& word) {
  for (const ScenarioCommandSignature& s : table) {
    size_t i = 0;
    for (; s.keyword[i] && i < word.size(); ++i) {
      char a = s.keyword[i], b = word[i];
      if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
      if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
      if (a != b) break;
    }
    if (s.keyword[i] == '\0' && i == word.size()) return s.args;
  }
  return nullptr;
}
