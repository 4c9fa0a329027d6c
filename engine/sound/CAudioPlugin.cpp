/*
 * Loads an audio reader plug-in as a shared library and asks its CreateInstance export for a
 * reader object. The library is loaded only when its full path lies inside the program directory
 * under the current directory's sound\plugin folder. A path that is refused or fails to load
 * leaves the module null, so CreateReader then returns null.
 */
#include "engine/sound/CAudioPlugin.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/plugin.h"
#include "platform/sjis.h"

#include <cctype>

namespace {

// Native code is only taken from the program's own plug-in folder.
bool IsPluginPath(const std::string& fullPath) {
  if (!IsInsideProgramDir(fullPath)) return false;
  const std::string dir = GetCurrentDir();
  // Strict length checks refuse the folder itself and an empty file name.
  if (fullPath.size() <= dir.size()) return false;
  std::string rest = fullPath.substr(dir.size());
  const std::string prefix = "sound\\plugin\\";
  if (rest.size() <= prefix.size()) return false;
  // The prefix is compared without regard to case. The rest may hold no path separator, so files
  // in subfolders are refused.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower((unsigned char)rest[i]) != prefix[i]) return false;
  rest = rest.substr(prefix.size());
  for (unsigned char c : rest)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

typedef void (*CreateInstanceProc)(void** object, const char* interfaceName);

}  // namespace

CAudioPlugin::CAudioPlugin(const std::string& path) : m_hModule(nullptr) { InitPlugin(path); }

CAudioPlugin::CAudioPlugin(const std::string& fullPath, NoLoad)
    : m_hModule(nullptr), m_strPath(fullPath) {}

CAudioPlugin::~CAudioPlugin() { FreePlugin(); }

void CAudioPlugin::InitPlugin(const std::string& path) {
  FreePlugin();
  m_strPath = MakeFullPath(path);
  if (IsPluginPath(m_strPath)) m_hModule = LoadLibraryA(m_strPath.c_str());
  // Every sound list registers the same plug-in at start: a path that does not load is
  // reported the first time only.
  if (!m_hModule && CMissingFileLog::Report(m_strPath))
    ErrorLog.Out(SJ("CAudioPlugin::InitPlugin \"%s\"のロードに失敗"), m_strPath.c_str());
}

void CAudioPlugin::FreePlugin() {
  if (m_hModule) FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

IPCMReader* CAudioPlugin::CreateReader() {
  if (!m_hModule) return nullptr;
  auto create = reinterpret_cast<CreateInstanceProc>(GetProcAddress(m_hModule, "CreateInstance"));
  if (!create) return nullptr;
  void* object = nullptr;
  // Whatever the export stores is returned as the reader. If it stores nothing, the result stays
  // null.
  create(&object, "AudioReaderPlugin");
  return static_cast<IPCMReader*>(object);
}
