#include "engine/foundation/CDebugWindow.h"

#include "engine/foundation/SjisCut.h"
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

void CDebugWindow::Out(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  if (n < 0) return;
  // A cut text must not end in half a character.
  size_t len = SjisCutLength(buf, std::strlen(buf), sizeof(buf) - 1);
  buf[len] = 0;
  OutText(buf);
}

void CDebugWindow::OutText(const char* text) {
  HWND h = GetHWnd();
  if (!h || !text) return;
  std::string line(text);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  SendMessageA(h, LB_ADDSTRING, 0, (LPARAM)line.c_str());
  const LRESULT count = SendMessageA(h, LB_GETCOUNT, 0, 0);
  if (count != LB_ERR) SendMessageA(h, LB_SETCURSEL, (WPARAM)(count - 1), 0);
}
