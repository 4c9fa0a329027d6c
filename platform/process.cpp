/*
 * Answers the program-path query by reading the /proc/self/exe link and converting it to the
 * engine's path form.
 */
#include "platform/process.h"

#include "platform/lasterror.h"
#include "platform/paths.h"

#include <unistd.h>

#include <cstring>
#include <string>

DWORD GetModuleFileNameA(HMODULE, LPSTR out, DWORD size) {
  std::string path(4096, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    // A result that fills the whole buffer may be cut short, so the buffer doubles and readlink
    // runs again.
    if ((size_t)n < path.size()) {
      path.resize((size_t)n);
      break;
    }
    path.resize(path.size() * 2);
  }
  path = HostToWindowsPath(path);
  if (!out || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Example: size 10 copies 9 characters and the NUL.
  if (path.size() >= size) {
    std::memcpy(out, path.data(), size - 1);
    out[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return (DWORD)path.size();
}
