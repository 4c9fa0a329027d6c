/*
 * Wraps the app's mouse, keys, frame timer, cursor layer and screen transition for the scenes.
 * Each input wrapper accepts a null app or a missing device and reads that as no input. Output
 * parameters are set before the device is asked.
 */
#include "game/scenes/SceneSupport.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastDraw.h"
#include "engine/foundation/CDebugOut.h"
#include "game/app/CAppMain.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/scenes/CScene.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CScreenTransition.h"
#include "platform/sjis.h"

namespace scene_support {

int LoadPicture(CAbstractPlane* plane, const char* file, const char* className) {
  // A null plane counts as failure 1. Otherwise Load's own result is passed back, and it is logged
  // only when className is given.
  if (!plane) return 1;
  const int r = plane->Load(file);
  if (r != 0 && className) {
    const std::string line = std::string(className) + SJ("で、") + file + SJ("の読み込みに失敗しました。:") +
                             std::to_string(r);
    CDebugOut::Out("%s", line.c_str());
  }
  return r;
}

void StartChange(CScene* scene, CAbstractPlane* plane, int nNo) {
  if (!scene || !scene->m_lpAppMain) return;
  CScreenTransition* t = scene->m_lpAppMain->GetScreenTransition();
  // Without a plane the stored old picture is left as it was.
  if (plane) t->SetSnapshot(plane, CScreenTransition::kOldPicture);
  t->Start(nNo, 16, 0, 256);
}

void GetPushed(CAppMain* app, bool* left, bool* right) {
  *left = *right = false;
  if (app && app->GetGameMouse()) app->GetGameMouse()->GetButtonPushed(left, right);
}

bool IsInGuard(CAppMain* app) { return app && app->GetGameMouse() && app->GetGameMouse()->IsInGuard(); }

void SetGuard(CAppMain* app, int n) {
  if (app && app->GetGameMouse()) app->GetGameMouse()->SetGuardCount(n);
}

bool IsJustPressed(CAppMain* app, int nKey) {
  return app && app->GetGameKey() && app->GetGameKey()->IsJustPressed(nKey);
}

bool IsPressed(CAppMain* app, int nKey) { return app && app->GetGameKey() && app->GetGameKey()->IsPressed(nKey); }

void GetMouseXY(CAppMain* app, int* x, int* y) {
  *x = *y = -1;
  if (app && app->GetGameMouse()) app->GetGameMouse()->GetXY(x, y);
}

void SetMouseXY(CAppMain* app, int x, int y) {
  if (app && app->GetGameMouse()) app->GetGameMouse()->SetXY(x, y);
}

void SetFrameRate(CAppMain* app, int fps) {
  if (app) app->GetFrameRateTimer()->SetFrameRate((DWORD)fps);
}

void ShowCursor(CAppMain* app, bool bShown) {
  if (!app) return;
  // The layer is always enabled; only its hidden flag follows bShown.
  app->GetMouseLayer()->Enable(true);
  app->GetMouseLayer()->SetHidden(!bShown);
}

void DisableKeys(CAppMain* app) {
  if (app && app->GetGameKey()) app->GetGameKey()->Disable();
}

CAbstractPlane* GetBackPlane(CAppMain* app) {
  if (!app || !app->GetFastDraw()) return nullptr;
  return app->GetFastDraw()->GetSecondary();
}

}  // namespace scene_support
