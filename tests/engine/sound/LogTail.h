#pragma once

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The error-log lines written after this object was made, without their date and time,
// converted to UTF-8 for comparison with literals.
class LogTail {
 public:
  LogTail() : m_start(Read().size()) {}
  std::vector<std::string> Lines() const {
    std::string all = Read();
    std::vector<std::string> out;
    size_t pos = m_start;
    while (pos < all.size()) {
      size_t end = all.find("\r\n", pos);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(pos, end - pos);
      size_t sep = line.find(" : ");
      out.push_back(SjisToUtf8(sep == std::string::npos ? line : line.substr(sep + 3)));
      pos = end + 2;
    }
    return out;
  }

 private:
  static std::string Read() {
    std::ifstream f(CErrorLog::kFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  size_t m_start;
};
