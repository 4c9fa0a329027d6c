#pragma once

#include <string>
#include <vector>

// The numbers past the int range that a reader named where it read them. Such a number is
// read as INT_MAX or INT_MIN; a check that later finds the held int outside its range asks
// here whether the mistake has its line already instead of reading the text again (which
// a tag going on over a line end defeats): one mistake, one line.
class CPastIntRecord {
 public:
  // Forgets every number named: a new line, tag or text is read.
  void Clear() { m_vNamed.clear(); }
  // For v read at at: the digits as written when v was held at INT_MAX or INT_MIN because
  // they lie past the int range, else an empty string. A number past the range is recorded
  // under place, the tag it belongs to (null for a reader that clears the record for each
  // line or tag); the caller names it.
  std::string Read(const char* at, int v, const char* place = nullptr);
  // A number was recorded since the last Clear.
  bool Any() const { return !m_vNamed.empty(); }
  // A number of the tag at place was recorded as held at v: v is no value of its own.
  bool Named(const char* place, int v) const;

 private:
  struct Entry {
    const char* place;
    int held;
  };
  // Each place and held int once, however often a page is read again.
  std::vector<Entry> m_vNamed;
};
