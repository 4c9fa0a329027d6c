#pragma once

#include <string>

// A fresh directory under the system temp folder, removed with its contents when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // Full path of a name inside the directory ("/" separated).
  std::string file(const std::string& name) const { return m_path + "/" + name; }
  // Writes bytes to a file inside, creating parent folders.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::string m_path;
};

// Makes the process's current directory the given one until the guard goes.
// Fills the engine's current-directory cache from the process's directory again (when the
// test program has the engine).
void RefreshCurrentDirCache();

class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir);
  ~ScopedCwd();

 private:
  std::string m_old;
};

// Absolute path of a file under the source tree's tests/ folder.
std::string TestSourcePath(const std::string& relative);
