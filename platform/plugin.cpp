#include "platform/plugin.h"

#include "platform/paths.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <string>

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) return nullptr;
  // Windows matches library names without regard to case; so does the host mapping.
  std::string path = MapToHostPath(name);
  if (path.empty()) return nullptr;
  // Names made from data never climb out of the directories the engine chose.
  if (path == ".." || path.rfind("../", 0) == 0 || path.find("/../") != std::string::npos ||
      (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
    return nullptr;
  // A relative name stays relative to the current directory, never a library search path.
  if (path[0] != '/') path = "./" + path;
  return static_cast<HMODULE>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) return nullptr;
  return dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  return dlclose(module) == 0 ? TRUE : FALSE;
}

HLOCAL LocalAlloc(UINT, size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }
void* LocalLock(HLOCAL mem) { return mem; }
BOOL LocalUnlock(HLOCAL) { return FALSE; }
HLOCAL LocalFree(HLOCAL mem) {
  std::free(mem);
  return nullptr;
}
size_t LocalSize(HLOCAL mem) { return mem ? malloc_usable_size(mem) : 0; }
