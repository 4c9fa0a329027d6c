#include "engine/foundation/CErrorLog.h"

#include <cstdarg>
#include <cstdio>

const char* const CErrorLog::kFileName = "ErrorLog.txt";

CErrorLog ErrorLog;

CErrorLog::CErrorLog() : m_nMode(1) {}

CErrorLog::~CErrorLog() = default;

int CErrorLog::Out(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof(buf), format ? format : "", ap);
  va_end(ap);
  return Out(std::string(buf));
}

int CErrorLog::Out(int value) {
  char buf[16];
  snprintf(buf, sizeof(buf), "%d", value);
  return Out("%s", buf);
}

int CErrorLog::Out(std::string text) {
  CCriticalSection::Lock lock(m_cs);
  m_strLastMessage = text;
  if (m_nMode != 1) return 0;

  char date[16], time[16];
  _strdate(date);
  _strtime(time);
  // A line holds at most 255 characters before its line end; longer text is cut.
  char line[256];
  snprintf(line, sizeof(line), "%s %s : %s", date, time, text.c_str());

  FILE* f = fopen(kFileName, "ab");
  if (!f) return 1;
  int result = 0;
  if (fputs(line, f) < 0 || fputs("\r\n", f) < 0) result = 1;
  if (fclose(f) != 0) result = 1;
  return result;
}

int CErrorLog::SetMode(int mode) {
  CCriticalSection::Lock lock(m_cs);
  m_nMode = mode;
  return 0;
}

std::string CErrorLog::GetLastMessage() {
  CCriticalSection::Lock lock(m_cs);
  return m_strLastMessage;
}
