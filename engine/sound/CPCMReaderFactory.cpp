/*
 * Keeps one plug-in registry for the whole process behind a lock, and builds a reader for a file
 * by asking each candidate in a fixed order until one opens it. Each reader that refuses the file
 * is released at once, so only the accepted one reaches the caller, who must Release it.
 */
#include "engine/sound/CPCMReaderFactory.h"

#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/sound/CjxRawWave.h"
#include "engine/sound/dreoPcmDirectShow.h"
#include "engine/sound/jxACMtoPCM.h"
#include "platform/sjis.h"

#include <map>

namespace {

// Keyed by full path; std::string orders bytes as unsigned, shorter first on a common prefix.
std::map<std::string, CRingPtr<CAudioPlugin>>& PlugInSet() {
  // A function-local static, so the map is built on first use whatever order other statics start
  // in.
  static std::map<std::string, CRingPtr<CAudioPlugin>> s_PlugInSet;
  return s_PlugInSet;
}

CCriticalSection& PlugInLock() {
  static CCriticalSection s_PlugInLock;
  return s_PlugInLock;
}

// A null reader gives null; a reader that refuses the name is released before null is returned.
IPCMReader* TryReader(IPCMReader* reader, const std::string& name) {
  if (!reader) return nullptr;
  if (reader->Open(name.c_str())) return reader;
  reader->Release();
  return nullptr;
}

}  // namespace

IPCMReader* CPCMReaderFactory::CreateReader(const std::string& fileName) {
  // Every reader tries the file in turn; a missing one is this line's alone, once a run.
  auto tryEach = [&]() -> IPCMReader* {
    for (auto& entry : PlugInSet()) {
      // Plug-ins are tried in map order, so the one with the smallest full path gets the first
      // chance at the file.
      if (IPCMReader* r = TryReader(entry.second->CreateReader(), fileName)) return r;
    }
    if (IPCMReader* r = TryReader(CreateRawWaveReader(), fileName)) return r;
    if (IPCMReader* r = TryReader(CreateDirectShowReader(nullptr), fileName)) return r;
    return TryReader(CreateACMReader(), fileName);
  };
  return CMissingFileLog::LoadOrLog(fileName, tryEach, [&](IPCMReader*) {
    ErrorLog.Out(SJ("CPCMReaderFactory::CreateReader Openできない-%s"), fileName.c_str());
  });
}

void CPCMReaderFactory::RegisterPlugIn(CRingPtr<CAudioPlugin>& plugin) {
  if (!plugin) return;
  CCriticalSection::Lock lock(PlugInLock());
  const std::string name = plugin->GetName();
  // An equal name keeps the first registration; the new plug-in is dropped, not swapped in.
  if (PlugInSet().count(name)) return;
  PlugInSet().emplace(name, plugin);
}

void CPCMReaderFactory::AddPlugIn(const std::string& path) {
  CCriticalSection::Lock lock(PlugInLock());
  CRingPtr<CAudioPlugin> plugin(new CAudioPlugin(path));
  RegisterPlugIn(plugin);
}

size_t CPCMReaderFactory::GetPlugInCount() {
  CCriticalSection::Lock lock(PlugInLock());
  return PlugInSet().size();
}

void CPCMReaderFactory::ClearPlugIns() {
  CCriticalSection::Lock lock(PlugInLock());
  PlugInSet().clear();
}
