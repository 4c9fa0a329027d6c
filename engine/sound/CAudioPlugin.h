#pragma once

#include "engine/sound/IPCMReader.h"
#include "platform/win32types.h"

#include <string>

// One audio reader plug-in: a shared object loaded from "sound/plugin/" under the program's
// directory, with the export "CreateInstance" (see IPCMReader.h).
class CAudioPlugin {
 public:
  explicit CAudioPlugin(const std::string& path);
  virtual ~CAudioPlugin();
  void InitPlugin(const std::string& path);
  void FreePlugin();
  std::string GetName() const { return m_strPath; }
  // Null without module, without the export, or when the export makes nothing.
  virtual IPCMReader* CreateReader();

 protected:
  // For plug-ins that are not shared objects (tests): no module, only a name.
  struct NoLoad {};
  CAudioPlugin(const std::string& fullPath, NoLoad);

 private:
  HMODULE m_hModule;
  std::string m_strPath;
};
