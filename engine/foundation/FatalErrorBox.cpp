#include "engine/foundation/FatalErrorBox.h"

#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CApplication.h"
#include "platform/winuser.h"

void FatalErrorBox(std::string caption, std::string text) {
  // No plane screen is ever registered here, so there is no GDI surface to flip to.
  CApplication* app = CAppManager::GetApp();
  bool shown = true;
  if (app) {
    shown = app->GetWindow()->IsCursorShown();
    app->GetWindow()->ShowCursor(true);
  }
  MessageBoxA(app ? app->GetHWnd() : nullptr, text.c_str(), caption.c_str(),
              MB_SETFOREGROUND | MB_SYSTEMMODAL);
  if (app) app->GetWindow()->ShowCursor(shown);
}
