/*
 * Sets up a list-box window and appends formatted lines to it. FormatLine is shared with
 * CDebugOut, so both cut overlong text the same way.
 */
#include "engine/foundation/CDebugWindow.h"

#include "platform/sjis.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int CDebugWindow::OnSetWindowParam(CWindowCreateParam& param) {
  param.strCaption = SJ("でばっぐ表示～");
  param.strClassName = "LISTBOX";
  param.nWidth = 300;
  param.nHeight = 200;
  // WS_VISIBLE | WS_CAPTION | WS_VSCROLL | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
  // WS_MAXIMIZEBOX | LBS_NOINTEGRALHEIGHT
  param.dwStyle = 0x10EF0100;
  SetWaitMessageMode(true);
  return 0;
}

void CDebugWindow::FormatLine(char* buf, size_t size, const char* format, va_list args) {
  const int n = std::vsnprintf(buf, size, format, args);
  if (n < 0) {
    buf[0] = 0;
    return;
  }
  // vsnprintf returns the whole length it wanted; a value of size or more means only size - 1
  // bytes were kept.
  if ((size_t)n < size) return;
  // Cut: drop a lead byte whose second half fell off.
  const size_t len = std::strlen(buf);
  size_t i = 0;
  // The walk goes from the start by whole characters. For example, with 511 bytes kept and a lead
  // byte at index 510, the step of 2 would pass 511, so i stops at 510 and the lone lead byte is
  // removed.
  while (i < len) {
    const size_t step = IsSjisLeadByte((unsigned char)buf[i]) ? 2 : 1;
    if (i + step > len) break;
    i += step;
  }
  buf[i] = 0;
}

void CDebugWindow::Out(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  FormatLine(buf, sizeof(buf), format, args);
  va_end(args);
  OutText(buf);
}

void CDebugWindow::OutText(const char* text) {
  HWND h = GetHWnd();
  if (!h || !text) return;
  std::string line(text);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  SendMessageA(h, LB_ADDSTRING, 0, (LPARAM)line.c_str());
  const LRESULT count = SendMessageA(h, LB_GETCOUNT, 0, 0);
  // Selecting the last item scrolls the list so that the newest line is visible.
  if (count != LB_ERR) SendMessageA(h, LB_SETCURSEL, (WPARAM)(count - 1), 0);
}
