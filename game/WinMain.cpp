/*
 * Records the start-up parameters, then builds and runs the application only when the
 * single-instance guard reports that this is the first copy.
 */
#include "game/WinMain.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CSingleInstanceGuard.h"
#include "game/CMyApplication.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow) {
  SetStartupParameters(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
  CSingleInstanceGuard guard;
  if (guard.IsFirstInstance()) {
    CMyApplication app;
    app.Run();
  }
  return 0;
}
