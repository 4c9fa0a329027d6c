#pragma once

#include "engine/foundation/CCriticalSection.h"

#include <string>

// The process-wide failure log. Mode 1 appends each message to "ErrorLog.txt" with the
// date and time in front; mode 0 (or any other value) drops it.
class CErrorLog {
 public:
  CErrorLog();
  virtual int Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual int Out(int value);
  virtual int Out(std::string text);
  virtual int SetMode(int mode);
  virtual std::string GetLastMessage();
  virtual ~CErrorLog();

  // Where messages are appended (the file name relative to the current directory).
  static const char* const kFileName;

 private:
  int m_nMode;
  std::string m_strLastMessage;
  CCriticalSection m_cs;
};

extern CErrorLog ErrorLog;
