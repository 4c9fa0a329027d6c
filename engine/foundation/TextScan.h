#pragma once

#include "platform/win32types.h"

#include <cstddef>
#include <string>

// Scanning functions over a NUL-terminated Shift-JIS text. The cursor is the caller's
// pointer, passed by address and moved past what was read. The byte after a lead byte
// is never taken as a delimiter, quote or match start. Keywords match as prefixes
// without regard to ASCII case, so a longer keyword must be tried before a shorter one
// that begins it.

// Skips blanks on a copy of the cursor, then matches the keyword; the cursor moves past
// it only on a match (on a miss the blanks are not skipped either).
bool MatchKeyword(const char** cursor, const char* keyword);
// Moves the cursor past the next occurrence of str (byte for byte): 0, or 1 and the
// cursor unmoved when the text has none.
int SkipToString(const char** cursor, const char* str);
// As SkipToString, and copies the text before the match into dest (NUL-terminated).
// When it does not fit in destSize bytes, dest gets what fits without splitting a
// double-byte character, the cursor stays and the result is 2.
int CopyToString(const char** cursor, const char* str, char* dest, size_t destSize);
// Skip tab, LF, CR and space (and comma); 1 when the cursor then stands on the end.
int SkipSpace(const char** cursor);
int SkipSpaceComma(const char** cursor);
// Optional sign and decimal digits after blanks: 0 a number, 1 no digits, -1 end of
// text. A number beyond the int range reads as INT_MAX or INT_MIN, so that range checks
// see it rather than a wrapped value that may fit.
int GetNum(const char** cursor, int* value);
// A number in double quotes: 0, 1 no digits, 3 syntax error, -1 end of text.
int GetQuotedNum(const char** cursor, int* value);
// "#RRGGBB" in double quotes as 0x00BBGGRR: 0, 1 no digits, 3 syntax error, -1 end.
int GetQuotedColor(const char** cursor, DWORD* color);
// The characters up to a tab, LF, CR, space or the end, without skipping blanks first.
std::string GetWord(const char** cursor);
// After blanks: a string in double quotes (blanks included, to the closing quote or
// the end) or else a word.
std::string GetString(const char** cursor);
// One number of a list separated by commas or tabs: 0 a value, 1 end of text, 2 no
// number. In field mode an empty field reads as 0.
int GetListNum(const char** cursor, int* value, bool fieldMode);
// Turns every backslash followed by "n" into one LF, in place.
void ExpandNewlineEscapes(char* text);

// The same over a writable text.
inline bool MatchKeyword(char** c, const char* k) { return MatchKeyword(const_cast<const char**>(c), k); }
inline int SkipToString(char** c, const char* s) { return SkipToString(const_cast<const char**>(c), s); }
inline int CopyToString(char** c, const char* s, char* d, size_t n) {
  return CopyToString(const_cast<const char**>(c), s, d, n);
}
inline int SkipSpace(char** c) { return SkipSpace(const_cast<const char**>(c)); }
inline int SkipSpaceComma(char** c) { return SkipSpaceComma(const_cast<const char**>(c)); }
inline int GetNum(char** c, int* v) { return GetNum(const_cast<const char**>(c), v); }
inline int GetQuotedNum(char** c, int* v) { return GetQuotedNum(const_cast<const char**>(c), v); }
inline int GetQuotedColor(char** c, DWORD* v) { return GetQuotedColor(const_cast<const char**>(c), v); }
inline std::string GetWord(char** c) { return GetWord(const_cast<const char**>(c)); }
inline std::string GetString(char** c) { return GetString(const_cast<const char**>(c)); }
inline int GetListNum(char** c, int* v, bool f) { return GetListNum(const_cast<const char**>(c), v, f); }

// Shared by the scanner object.
namespace textscan {
// Length of the character at p: 2 for a lead byte followed by a byte other than NUL.
inline size_t CharLen(const char* p) {
  unsigned char b = (unsigned char)p[0];
  bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return lead && p[1] != '\0' ? 2 : 1;
}
// The decimal digits at p, moving p past all of them, as an int (negated with negative),
// held at INT_MAX or INT_MIN when the number lies beyond them.
int ReadDigits(const char*& p, bool negative);
// The number written at p (after blanks, commas and an opening double quote: a sign and
// its digits, as written) when it lies beyond the int range, else an empty string. A
// reader that got INT_MAX or INT_MIN asks it whether the text held more.
std::string PastIntText(const char* p);
// What a reader that read v from at names: the digits as written when v was held at
// INT_MAX or INT_MIN because they lie beyond the int range, else an empty string.
std::string PastIntRead(const char* at, int v);
// Compares keyword against the text at p as a case-insensitive prefix (double-byte
// characters byte for byte); on a match stores the length matched.
bool MatchPrefix(const char* p, const char* keyword, size_t* length);
}  // namespace textscan
