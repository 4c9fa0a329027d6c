#pragma once

#include "platform/winuser.h"

#include <string>
#include <vector>

// The lines of a list box, first to last. The messages are sent, so a list box of another
// thread answers from its own.
inline std::vector<std::string> ListBoxLines(HWND h) {
  std::vector<std::string> out;
  const LRESULT n = SendMessageA(h, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    std::string s((size_t)SendMessageA(h, LB_GETTEXTLEN, (WPARAM)i, 0) + 1, '\0');
    SendMessageA(h, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize(s.size() - 1);
    out.push_back(s);
  }
  return out;
}
