// Starts the game as the system's start-up code would: the command line without the
// program's name, the instance handle of this module and a normal show command.
#include "game/app/WinMain.h"
#include "platform/winuser.h"

#include <string>

namespace {
// The layer keeps no per-module data behind the handle; it only has to be this module's own.
char g_moduleTag;
}  // namespace

int main(int argc, char** argv) {
  std::string cmdLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmdLine += ' ';
    cmdLine += argv[i];
  }
  return WinMain(reinterpret_cast<HINSTANCE>(&g_moduleTag), nullptr, cmdLine.data(), SW_SHOWNORMAL);
}
