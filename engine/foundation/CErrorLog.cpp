#include "engine/foundation/CErrorLog.h"

#include "engine/foundation/CFileObject.h"
#include "engine/foundation/SjisCut.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

const char* const CErrorLog::kFileName = "ErrorLog.txt";

CErrorLog ErrorLog;

namespace {

constexpr size_t kMaxMessage = 511;  // what the format forms keep of a message
constexpr size_t kMaxLine = 255;     // what a line of the file holds before its CR LF

}  // namespace

CErrorLog::CErrorLog() : m_nMode(1) {}

CErrorLog::~CErrorLog() = default;

int CErrorLog::Out(const char* format, ...) {
  if (!format) format = "";
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  int need = vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string text;
  if (need > 0) {
    std::vector<char> buf((size_t)need + 1);
    vsnprintf(buf.data(), buf.size(), format, again);
    text.assign(buf.data(), SjisCutLength(buf.data(), (size_t)need, kMaxMessage));
  }
  va_end(again);
  return Out(std::move(text));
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
  std::string line = std::string(date) + " " + time + " : " + text;
  line.resize(SjisCutLength(line.data(), line.size(), kMaxLine));
  line += "\r\n";

  // Opened and closed for every line, so that each one reaches the disk at once. The
  // stream is binary: the CR LF above is the line end the file has always had.
  CFileObject file;
  int result = 0;
  if (file.Open(kFileName, "ab") != 0) return 1;
  if (file.WriteString(line) != 0) result = 1;
  if (file.Close() != 0) result = 1;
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
