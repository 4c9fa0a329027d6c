#pragma once

#include "platform/win32types.h"

#include <string>

// What CApplication::OnSetWindowParam fills and CWindow::Create reads.
struct CWindowCreateParam {
  std::string strCaption;    // Shift-JIS
  std::string strClassName;
  int nWidth = 0;   // client area
  int nHeight = 0;
  DWORD dwStyle = 0;
};
