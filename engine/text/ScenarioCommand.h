#pragma once

#include "engine/foundation/TextScan.h"

#include <cstddef>
#include <string>
#include <vector>

// A command tag's keyword, what it takes and what runs it. The arguments: one letter an
// argument, "n" a number, "o" an optional number (the first one missing ends the list),
// "*" one number or more, "l" a label, "t" a text.
template <class Owner>
struct ScenarioCommand {
  const char* keyword;
  const char* args;
  // Runs the tag with p behind the keyword; false ends the walk over the page's tags.
  bool (*run)(Owner& owner, const char* p);
};

// The arguments of the keyword that is word (without regard to ASCII case), null when the
// table has none.
template <class Owner>
const char* FindCommandArgs(const std::vector<ScenarioCommand<Owner>>& table, const std::string& word) {
  for (const ScenarioCommand<Owner>& s : table) {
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

// The first entry whose keyword begins the tag (blanks skipped, ASCII case ignored), null
// when none does; *p is left behind the keyword. The table's order decides, so a longer
// keyword stands before a shorter one that begins it.
template <class Owner>
const ScenarioCommand<Owner>* MatchCommand(const std::vector<ScenarioCommand<Owner>>& table, const char** p) {
  for (const ScenarioCommand<Owner>& s : table) {
    if (MatchKeyword(p, s.keyword)) return &s;
  }
  return nullptr;
}
