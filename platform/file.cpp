/*
 * Implements Win32 file calls on POSIX descriptors. Names become host paths through MapToHostPath,
 * and an open file becomes a FileHandle kernel object that ReadFile, WriteFile, GetFileSize and
 * SetFilePointer recover through AsFile. The directory and temp-name calls convert host paths back
 * with HostToWindowsPath and share the Win32 copy-out rule in CopyOut. GlobalAlloc blocks are
 * plain heap blocks, and OpenFileStream opens a stdio stream on a mapped name.
 */
#include "platform/file.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct FileHandle : KernelObject {
  int fd;
  explicit FileHandle(int f) : fd(f) {}
  // The descriptor is closed when the handle object is destroyed.
  ~FileHandle() override { close(fd); }
};

// Null, INVALID_HANDLE_VALUE and kernel objects of other kinds all give null.
FileHandle* AsFile(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<FileHandle*>(static_cast<KernelObject*>(h));
}

bool IsRegularFile(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// On success it returns the length without the terminator. When the buffer is too small it writes
// nothing and returns the size needed, terminator included: 7 characters with n = 7 return 8,
// while n = 8 copies and returns 7.
DWORD CopyOut(const std::string& s, DWORD n, LPSTR buffer) {
  if (!buffer || s.size() + 1 > n) return (DWORD)(s.size() + 1);
  memcpy(buffer, s.c_str(), s.size() + 1);
  return (DWORD)s.size();
}

std::string TempDirHost() {
  const char* t = getenv("TMPDIR");
  std::string dir = (t && *t) ? t : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile) {
  std::string host = MapToHostPath(name);
  if (host.empty()) return INVALID_HANDLE_VALUE;
  int mode;
  // With neither flag set, the file opens read-only.
  bool rd = (access & GENERIC_READ) != 0, wr = (access & GENERIC_WRITE) != 0;
  if (rd && wr) mode = O_RDWR;
  else if (wr) mode = O_WRONLY;
  else mode = O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    case OPEN_EXISTING: break;
    default: return INVALID_HANDLE_VALUE;
  }
  // The 0644 mode matters only when the file is created.
  int fd = open(host.c_str(), mode | O_CLOEXEC, 0644);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  // The check comes after open, so a directory or device that did open is closed again and
  // refused.
  if (!IsRegularFile(fd)) {
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  return new FileHandle(fd);
}

// Loops until n bytes arrive or the file ends, retrying on EINTR; on an error *read still holds
// the bytes that did arrive.
BOOL ReadFile(HANDLE h, void* buffer, DWORD n, DWORD* read, void* overlapped) {
  if (read) *read = 0;
  FileHandle* f = AsFile(h);
  if (!f || (!buffer && n)) return FALSE;
  DWORD done = 0;
  while (done < n) {
    ssize_t r = ::read(f->fd, static_cast<char*>(buffer) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (read) *read = done;
      return FALSE;
    }
    if (r == 0) break;
    done += (DWORD)r;
  }
  if (read) *read = done;
  return TRUE;
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD n, DWORD* written, void* overlapped) {
  if (written) *written = 0;
  FileHandle* f = AsFile(h);
  if (!f || (!buffer && n)) return FALSE;
  DWORD done = 0;
  while (done < n) {
    ssize_t r = ::write(f->fd, static_cast<const char*>(buffer) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (written) *written = done;
      return FALSE;
    }
    done += (DWORD)r;
  }
  if (written) *written = done;
  return TRUE;
}

DWORD GetFileSize(HANDLE h, DWORD* high) {
  FileHandle* f = AsFile(h);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
  uint64_t size = (uint64_t)st.st_size;
  if (high) *high = (DWORD)(size >> 32);
  return (DWORD)size;
}

DWORD SetFilePointer(HANDLE h, LONG distance, LONG* distanceHigh, DWORD method) {
  FileHandle* f = AsFile(h);
  if (!f) return INVALID_SET_FILE_POINTER;
  // With distanceHigh the two halves form one 64-bit offset (high 1, low 0 gives 4294967296).
  // Without it, distance is sign-extended, so -10 with FILE_END lands 10 bytes before the end. Any
  // method other than BEGIN or CURRENT seeks from the end.
  int64_t off = distanceHigh ? (int64_t)(((uint64_t)(uint32_t)*distanceHigh << 32) | (uint32_t)distance)
                             : (int64_t)distance;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  off_t r = lseek(f->fd, (off_t)off, whence);
  if (r < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = (LONG)((uint64_t)r >> 32);
  return (DWORD)r;
}

BOOL DeleteFileA(LPCSTR name) {
  std::string host = MapToHostPath(name);
  if (host.empty()) return FALSE;
  struct stat st;
  // lstat makes a symlink get removed itself rather than followed; directories are refused.
  if (lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return unlink(host.c_str()) == 0;
}

DWORD GetTempPathA(DWORD n, LPSTR buffer) {
  std::string dir = HostToWindowsPath(TempDirHost());
  if (dir.back() != '\\') dir += '\\';
  return CopyOut(dir, n, buffer);
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out) {
  if (!path || !out) return 0;
  std::string dir = path;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  // The prefix is cut to three characters and the number becomes the hex of its low 16 bits:
  // "abcdef" with 0x12345 gives "abc2345.tmp". A nonzero unique only builds the name and creates
  // no file.
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
  auto nameFor = [&](UINT n) {
    char hex[16];
    snprintf(hex, sizeof(hex), "%X", n & 0xFFFFu);
    return dir + pre + hex + ".tmp";
  };
  if (unique != 0) {
    std::string name = nameFor(unique);
    if (name.size() >= MAX_PATH) return 0;
    memcpy(out, name.c_str(), name.size() + 1);
    return unique & 0xFFFFu;
  }
  std::random_device rd;
  UINT start = (rd() % 0xFFFFu) + 1;
  for (UINT i = 0; i < 0xFFFFu; ++i) {
    // Candidates run through 1..0xFFFF and never reach 0, which would mean failure: start 0xFFFF
    // with i = 1 gives 0xFFFF % 0xFFFF + 1 = 1.
    UINT n = (start + i - 1) % 0xFFFFu + 1;
    std::string name = nameFor(n);
    if (name.size() >= MAX_PATH) return 0;
    std::string host = MapToHostPath(name.c_str());
    if (host.empty()) return 0;
    // O_EXCL claims the name in one step. EEXIST moves on to the next number, and any other error
    // ends the search.
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      memcpy(out, name.c_str(), name.size() + 1);
      return n;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

DWORD GetCurrentDirectoryA(DWORD n, LPSTR buffer) {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return 0;
  std::string dir = HostToWindowsPath(cwd);
  free(cwd);
  // The trailing backslash is dropped unless the path is a bare root of three characters such as
  // "Z:\".
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return CopyOut(dir, n, buffer);
}

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  // A zero-byte request allocates one byte, so success still returns a non-null block.
  void* p = (flags & GMEM_ZEROINIT) ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
  return p;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  free(block);
  return nullptr;
}

FILE* OpenFileStream(LPCSTR name, LPCSTR mode) {
  if (!mode) return nullptr;
  std::string host = MapToHostPath(name);
  if (host.empty()) return nullptr;
  struct stat st;
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  // The first of r, w, a decides, as the runtime does; the rest only adds "+".
  if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') return nullptr;
  std::string m(1, mode[0]);
  m += 'b';
  // For example, "rt+" becomes "rb+" and "w" becomes "wb".
  if (strchr(mode, '+')) m += '+';
  return fopen(host.c_str(), m.c_str());
}
