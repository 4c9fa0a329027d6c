#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "luno-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  m_path = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(m_path) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(fs::path(m_path) / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScopedCwd::ScopedCwd(const std::string& dir) {
  m_old = fs::current_path().string();
  fs::current_path(dir);
  RefreshCurrentDirCache();
}

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(m_old, ec);
  RefreshCurrentDirCache();
}

// The engine's directory cache is filled once, as the game does at start-up; tests that move
// to another directory fill it again. Test programs without the engine have no cache.
void RefreshCurrentDir() __attribute__((weak));

void RefreshCurrentDirCache() {
  if (&RefreshCurrentDir != nullptr) RefreshCurrentDir();
}

std::string TestSourcePath(const std::string& relative) {
  return std::string(LUNO_SOURCE_DIR) + "/tests/" + relative;
}
