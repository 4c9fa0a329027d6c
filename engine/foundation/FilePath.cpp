/*
 * Turns engine file names into full Shift-JIS paths and walks every path one character at a time,
 * so a trail byte equal to "\" or "/" is never taken as a separator. The program directory sits in
 * a cache behind a mutex. GetCurrentDir fills it on first use, and RefreshCurrentDir and
 * SetCurrentDir overwrite it. MakeFullPath and IsInsideProgramDir resolve against that cache, so a
 * later SetCurrentDir changes how every relative name resolves. Temporary names come from the
 * system temp directory with the prefix "TVO", and IsTemporaryFileName checks for that shape.
 */
#include "engine/foundation/FilePath.h"

#include "platform/file.h"
#include "platform/sjis.h"

#include <cctype>
#include <mutex>
#include <vector>

namespace {

// Function-local, so that a static initialiser that logs (and so normalises a name) finds
// the cache constructed.
struct DirCache {
  std::mutex mutex;
  std::string dir;
};
DirCache& Cache() {
  // Allocated and never deleted, so the cache stays usable while static objects are destroyed.
  static auto* cache = new DirCache;
  return *cache;
}

// A lead byte that is the last byte counts as one byte, so a scan never steps past the end.
size_t CharLen(const std::string& s, size_t i) {
  return (IsSjisLeadByte((unsigned char)s[i]) && i + 1 < s.size()) ? 2 : 1;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string ProcessDir() {
  // A zero-size buffer makes the call return the length needed including the NUL.
  DWORD need = GetCurrentDirectoryA(0, nullptr);
  if (need == 0) return std::string();
  std::vector<char> buf(need + 1);
  DWORD n = GetCurrentDirectoryA((DWORD)buf.size(), buf.data());
  // An n at or above the buffer size means the directory no longer fits. The empty result leaves
  // the cache empty, so GetCurrentDir tries again on its next call.
  if (n == 0 || n >= buf.size()) return std::string();
  std::string dir(buf.data(), n);
  // For example "C:\Game" becomes "C:\Game\", so names can be appended directly.
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (tolower((unsigned char)s[i]) != tolower((unsigned char)prefix[i])) return false;
  return true;
}

// The components of a full path's tail, split at "\" and "/" outside double-byte characters.
std::vector<std::string> Components(const std::string& s) {
  // Starts with one empty part, so "" gives one part and "a\" gives "a" and "".
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < s.size();) {
    size_t n = CharLen(s, i);
    if (n == 1 && IsSep(s[i])) parts.emplace_back();
    else parts.back().append(s, i, n);
    i += n;
  }
  return parts;
}

}  // namespace

std::string GetCurrentDir() {
  DirCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  // Filled once: names keep resolving against the program's directory even if the process's
  // directory changes later.
  if (c.dir.empty()) c.dir = ProcessDir();
  return c.dir;
}

void RefreshCurrentDir() {
  DirCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.dir = ProcessDir();
}

void SetCurrentDir(const std::string& dir) {
  if (dir.empty()) return;
  std::string d = dir;
  if (d[0] == '"') {
    // A quoted program path from a command line stands for its directory.
    d.erase(0, 1);
    // For example "\"C:\Game\run.exe\"" loses its opening quote and, since it holds a dot, is cut
    // to "C:\Game\". The closing quote goes with the file name.
    if (d.find('.') != std::string::npos) ToParentDir(d);
  } else if (d.back() != '\\' && d.back() != '/') {
    d += '\\';
  }
  DirCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.dir = d;
}

bool ToParentDir(std::string& path) {
  if (path.empty()) return true;
  size_t start = 0;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // "\\server\" is never cut.
    size_t i = 2;
    while (i < path.size()) {
      size_t n = CharLen(path, i);
      i += n;
      if (n == 1 && IsSep(path[i - 1])) break;
    }
    start = i;
    // A path that is only "\\server\" counts as a root and is left unchanged.
    if (start >= path.size()) return true;
  }
  size_t last = std::string::npos, prev = std::string::npos;
  bool endsWithSep = false;
  for (size_t i = start; i < path.size();) {
    size_t n = CharLen(path, i);
    endsWithSep = n == 1 && IsSep(path[i]);
    if (endsWithSep) {
      prev = last;
      last = i;
    }
    i += n;
  }
  // A path not ending in a separator names a file, so everything after its last separator goes:
  // "C:\a\b.txt" gives "C:\a\". A bare name gets a "\" appended.
  if (!endsWithSep) {
    if (last != std::string::npos) path.erase(last + 1);
    else path += '\\';
    return false;
  }
  // Ending in a separator, the path loses its last component: "C:\a\b\" gives "C:\a\". "C:\" has a
  // single separator and is a root.
  if (prev == std::string::npos) return true;
  path.erase(prev + 1);
  return false;
}

std::string MakeFullPath(const std::string& name) {
  std::string path;
  if ((name.size() >= 2 && name[0] == '\\' && name[1] == '\\') ||
      name.find(':') != std::string::npos) {
    path = name;
  } else {
    std::string dir = GetCurrentDir();
    size_t pos = 0;
    for (;;) {
      // Only leading dot segments are resolved, each "..\" climbing one level of the cached
      // directory. With "C:\Game\", "..\save\x.dat" gives "C:\save\x.dat"; dots later in the name
      // stay as written.
      if (name.compare(pos, 3, "..\\") == 0 || name.compare(pos, 3, "../") == 0) {
        ToParentDir(dir);
        pos += 3;
      } else if (name.compare(pos, 2, ".\\") == 0 || name.compare(pos, 2, "./") == 0) {
        pos += 2;
      } else if (pos < name.size() && IsSep(name[pos])) {
        pos += 1;
      } else {
        break;
      }
    }
    path = dir + name.substr(pos);
  }
  // Runs after joining, so a directory set by SetCurrentDir also gets "\" separators.
  for (size_t i = 0; i < path.size();) {
    size_t n = CharLen(path, i);
    if (n == 1 && path[i] == '/') path[i] = '\\';
    i += n;
  }
  return path;
}

std::string GetPureFileName(const std::string& path) {
  size_t after = 0;
  for (size_t i = 0; i < path.size();) {
    size_t n = CharLen(path, i);
    if (n == 1 && IsSep(path[i])) after = i + 1;
    i += n;
  }
  return path.substr(after);
}

std::string GetSuffix(const std::string& path) {
  std::string pure = GetPureFileName(path);
  // Searches only the bare name, so a dot in a directory does not count: "a.tar.gz" gives "gz",
  // and "README" gives "".
  size_t dot = pure.rfind('.');
  return dot == std::string::npos ? std::string() : pure.substr(dot + 1);
}

void ToLower(std::string& s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = CharLen(s, i);
    if (n == 1) s[i] = (char)tolower((unsigned char)s[i]);
    i += n;
  }
}

int GetTemporaryFileName(std::string& out) {
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, dir);
  // n is the length without the NUL, so n >= MAX_PATH means the path did not fit.
  if (n == 0 || n >= MAX_PATH) return 2;
  char name[MAX_PATH];
  // A unique number of 0 makes the system choose the name and create the empty file.
  if (GetTempFileNameA(dir, "TVO", 0, name) == 0) return 2;
  out = name;
  return 0;
}

bool IsInsideProgramDir(const std::string& fullPath) {
  std::string dir = GetCurrentDir();
  // The prefix comparison ignores case. The rest must then contain no ".." component and no ":"
  // anywhere.
  if (dir.empty() || !StartsWithNoCase(fullPath, dir)) return false;
  for (const auto& part : Components(fullPath.substr(dir.size())))
    if (part == ".." || part.find(':') != std::string::npos) return false;
  return true;
}

bool IsTemporaryFileName(const std::string& fullPath) {
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH || !StartsWithNoCase(fullPath, dir)) return false;
  std::string rest = fullPath.substr(n);
  // The rest must be one component longer than the 7 bytes of "tvo" plus ".tmp", which also keeps
  // the comparison at size - 4 in range.
  if (Components(rest).size() != 1 || rest.size() <= 7) return false;
  std::string lower = rest;
  ToLower(lower);
  return lower.compare(0, 3, "tvo") == 0 && lower.compare(lower.size() - 4, 4, ".tmp") == 0;
}
