#pragma once

#include "engine/foundation/CApplication.h"

#include <cstdarg>
#include <cstddef>

// A list-box window in a thread of its own that shows printf-style lines. Its loop blocks
// in GetMessage; lines arrive as list-box messages sent from other threads.
class CDebugWindow : public CApplication {
 public:
  CDebugWindow() { SetOwnThreadAlways(); }
  int OnSetWindowParam(CWindowCreateParam& param) override;
  // Adds one line (one trailing line feed dropped) and scrolls to it; nothing without a
  // window. Returns at once when the window is gone (closed by the user).
  void Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void OutText(const char* text);
  // printf into a buffer of size bytes; a text that does not fit is cut before the
  // character that would not fit whole.
  static void FormatLine(char* buf, size_t size, const char* format, va_list args);
};
