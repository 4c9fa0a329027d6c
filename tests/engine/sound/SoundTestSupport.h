#pragma once

#include "platform/sjis.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A temporary program directory made current, with the error log written into it.
class SoundSandbox {
 public:
  SoundSandbox() : m_cwd(m_dir.path()) {}
  const TempDir& dir() const { return m_dir; }
  void write(const std::string& name, const std::string& bytes) const { m_dir.write(name, bytes); }
  // Copies a checked-in fixture from tests/engine/sound/data under the same name.
  void copyFixture(const std::string& name) const {
    m_dir.write(name, ReadAll(TestSourcePath("engine/sound/data/" + name)));
  }
  // The error log's lines so far (UTF-8, date and time cut off).
  std::vector<std::string> log() const {
    std::vector<std::string> lines;
    const std::string text = m_dir.read("ErrorLog.txt");
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      const size_t cut = line.find(" : ");
      if (cut != std::string::npos) line = line.substr(cut + 3);
      lines.push_back(SjisToUtf8(line));
      pos = end + 2;
    }
    return lines;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  TempDir m_dir;
  ScopedCwd m_cwd;
};

// Little-endian builders for RIFF files.
inline std::string Le16(uint16_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; }
inline std::string Le32(uint32_t v) {
  return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF),
                     (char)(v >> 24)};
}
// A chunk with its pad byte; declaredSize overrides the size field.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t declaredSize = -1) {
  std::string c = id + Le32(declaredSize < 0 ? (uint32_t)body.size() : (uint32_t)declaredSize) + body;
  if (body.size() & 1) c += '\0';
  return c;
}
inline std::string Riff(const std::string& form, const std::string& chunks) {
  return "RIFF" + Le32((uint32_t)(4 + chunks.size())) + form + chunks;
}
inline std::string PcmFmt(uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = (uint16_t)(channels * bits / 8);
  return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}
inline std::string Samples16(const std::vector<int16_t>& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}
inline std::string PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  return Riff("WAVE", Chunk("fmt ", PcmFmt(channels, rate, bits)) + Chunk("data", data));
}
