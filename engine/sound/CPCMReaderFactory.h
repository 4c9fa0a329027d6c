#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sound/CAudioPlugin.h"
#include "engine/sound/IPCMReader.h"

#include <string>

// Makes the reader for a file: registered plug-ins first (in the order of their full paths),
// then uncompressed WAVE, the multimedia-stream reader and the ACM reader. All factories
// share one plug-in registry.
class CPCMReaderFactory {
 public:
  CPCMReaderFactory() = default;
  virtual ~CPCMReaderFactory() = default;
  // The caller ends the reader with Release; null (and one log line) when none accepts.
  virtual IPCMReader* CreateReader(const std::string& fileName);
  // Adds a plug-in unless one with an equal full path is registered.
  virtual void RegisterPlugIn(CRingPtr<CAudioPlugin>& plugin);
  // Loads the shared object at path and registers it (a failed load is registered too).
  virtual void AddPlugIn(const std::string& path);

  // Number of registered plug-ins (for tests and diagnostics).
  static size_t GetPlugInCount();
  // Drops every plug-in (for tests; the game never removes one).
  static void ClearPlugIns();
};
