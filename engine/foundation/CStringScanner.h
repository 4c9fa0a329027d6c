#pragma once

#include <string>

// A cursor over a NUL-terminated Shift-JIS text that treats tabs, spaces and commas as
// blanks; the telop script and the sprite definitions are read with it.
class CStringScanner {
 public:
  virtual ~CStringScanner() = default;

  void SetText(const char* text) { m_lpCursor = text; }
  const char* GetCursor() const { return m_lpCursor; }

  // Skips blanks; the character reached (0 without a text).
  char SkipSpace();
  // Case-insensitive prefix match after blanks; the blanks stay skipped on a miss.
  bool MatchKeyword(const char* keyword);
  // 0 a number was read; 1 no text or no number. No "+"; a lone "-" reads as 0.
  int GetNum(int* value);
  // 0 read; 1 no text; 2 no opening quote; 3 no closing quote (the cursor at the end).
  // Longer than 255 bytes, the string is cut on a character boundary and logged.
  int GetQuotedString(std::string& out);

  static constexpr size_t kMaxQuoted = 255;

 private:
  const char* m_lpCursor = nullptr;
};
