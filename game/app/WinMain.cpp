/*
 * Starts the program: it records the startup parameters, answers 1 when no display is available,
 * and runs the application only when no other copy runs.
 */
#include "game/app/WinMain.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CSingleInstanceGuard.h"
#include "game/app/CMyApplication.h"
#include "platform/winuser.h"

#include <cstdio>
#include <string>

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow) {
  SetStartupParameters(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
  // A game nobody can see would run on unseen: say so and stop.
  std::string why;
  if (!DisplayAvailable(&why)) {
    const std::string line = "no display: the game cannot show its window (" + why + ")";
    std::fprintf(stderr, "lunoverte: %s\n", line.c_str());
    ErrorLog.Out(line);
    return 1;
  }
  CSingleInstanceGuard guard;
  // A second copy returns 0 without opening a window. The guard outlives Run, so the first copy
  // holds it for the whole game.
  if (guard.IsFirstInstance()) {
    CMyApplication app;
    app.Run();
  }
  return 0;
}
