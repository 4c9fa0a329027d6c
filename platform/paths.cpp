/*
 * Translates between the engine's Windows-shaped names and host paths. MapToHostPath accepts a
 * name with no drive or with drive Z, turns "\" into "/" with Slashes, then lets ResolveCase look
 * for each component on disk. MatchInDir tries the exact spelling (and the UTF-8 form of a
 * Shift-JIS name) and only then a directory scan that ignores ASCII case. HostToWindowsPath goes
 * the other way: it converts to Shift-JIS when that round-trips, adds "Z:" and turns "/" into "\".
 */
#include "platform/paths.h"

#include "platform/sjis.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& p) {
  // lstat, so a dangling symbolic link still counts as present and is not matched again by case.
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

bool HasHighBytes(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (unsigned char)c >= 0x80; });
}

bool AsciiIEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsTrail(char c) {
  unsigned char b = (unsigned char)c;
  // This range holds 0x5C, the byte of "\", so the second byte of a Shift-JIS character can look
  // like a separator.
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// "\" becomes "/" except where it is the second byte of a Shift-JIS character.
std::string Slashes(const char* s) {
  std::string out;
  for (size_t i = 0; s[i]; ++i) {
    unsigned char c = (unsigned char)s[i];
    // s[i + 1] is at worst the terminator, which IsTrail rejects, so the scan never reads past the
    // end.
    if (IsSjisLeadByte(c) && IsTrail(s[i + 1])) {
      out += s[i];
      out += s[++i];
    } else {
      out += c == '\\' ? '/' : s[i];
    }
  }
  return out;
}

// The entry of dir whose name equals want, exactly first, then without regard to case.
bool MatchInDir(const std::string& dir, const std::string& want, std::string& found) {
  std::vector<std::string> spellings{want};
  if (HasHighBytes(want)) {
    std::string utf8 = SjisToUtf8(want);
    if (utf8 != want) spellings.push_back(utf8);
  }
  std::string prefix = dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + "/");
  for (const auto& s : spellings) {
    if (Exists(prefix + s)) {
      found = s;
      return true;
    }
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::vector<std::string> hits;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    for (const auto& s : spellings) {
      // Only A to Z are folded, so non-ASCII bytes must match exactly.
      if (AsciiIEqual(name, s)) {
        hits.push_back(name);
        break;
      }
    }
  }
  closedir(d);
  if (hits.empty()) return false;
  // With both "Data" and "DATA" on disk, the sort picks "DATA" each time.
  std::sort(hits.begin(), hits.end());  // the same pick on every run
  found = hits.front();
  return true;
}

std::string ResolveCase(const std::string& path) {
  if (Exists(path)) return path;
  std::vector<std::string> parts;
  size_t start = 0;
  // "<=" keeps a final empty part for a trailing slash: "a//b/" gives "a", "", "b", "". Empty
  // parts are then skipped.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string cur = path[0] == '/' ? "/" : "";
  bool lost = false;  // once a component misses, the rest is kept as written
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& c = parts[i];
    if (c.empty() || c == ".") continue;
    std::string next = c;
    // ".." is passed through without a lookup.
    if (!lost && c != ".." && !MatchInDir(cur, c, next)) {
      lost = true;
      next = c;
    }
    if (!cur.empty() && cur.back() != '/') cur += '/';
    cur += next;
  }
  if (!path.empty() && path.back() == '/' && (cur.empty() || cur.back() != '/')) cur += '/';
  // When every part was empty or ".", cur stays empty and the input comes back unchanged.
  return cur.empty() ? path : cur;
}

}  // namespace

std::string MapToHostPath(const char* name) {
  if (!name || !*name) return std::string();
  if (name[0] == '\\' && name[1] == '\\') return std::string();  // no network shares here
  std::string host;
  if (name[0] && name[1] == ':') {
    // Any other drive letter has no host form.
    if (name[0] != 'Z' && name[0] != 'z') return std::string();
    host = Slashes(name + 2);
    // "Z:foo" maps to "/foo", since the drive is always rooted.
    if (host.empty() || host[0] != '/') host = "/" + host;
  } else {
    host = Slashes(name);
  }
  return ResolveCase(host);
}

std::string HostToWindowsPath(const std::string& hostPath) {
  std::string p = hostPath;
  if (HasHighBytes(p)) {
    // The engine works in Shift-JIS; keep the host bytes when they do not convert both ways.
    std::string sjis = Utf8ToSjis(p);
    if (SjisToUtf8(sjis) == p) p = sjis;
  }
  std::string out = "Z:";
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char c = (unsigned char)p[i];
    if (IsSjisLeadByte(c) && i + 1 < p.size() && IsTrail(p[i + 1])) {
      out += p[i];
      out += p[++i];
    } else {
      out += c == '/' ? '\\' : p[i];
    }
  }
  // An empty host path still gives the drive root "Z:\".
  if (out.size() == 2) out += '\\';
  return out;
}
