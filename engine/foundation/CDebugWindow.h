#pragma once

#include "engine/foundation/CApplication.h"

// A list-box window in a thread of its own that shows printf-style lines. Its loop blocks
// in GetMessage; lines arrive as list-box messages sent from other threads.
class CDebugWindow : public CApplication {
 public:
  int OnSetWindowParam(CWindowCreateParam& param) override;
  // Adds one line (one trailing line feed dropped) and scrolls to it; nothing without a
  // window. Returns at once when the window is gone (closed by the user).
  void Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void OutText(const char* text);
};
