/*
 * Offers a yes/no choice on debug mode. OnDraw places a frame over the row in m_nSelect, and
 * OnMove sets that row from the pointer position. A confirm writes the answer to the game object
 * and returns to the calling scene.
 */
#include "game/scenes/CSceneDebugMode.h"

#include "engine/draw/CFastPlane.h"
#include "engine/text/CFrameRateLayer.h"
#include "game/app/CAppMain.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "platform/sjis.h"

using namespace scene_support;

CSceneDebugMode::CSceneDebugMode()
    : m_lpBGPlane(new CFastPlane),
      m_lpFramePlane(new CFastPlane),
      m_lpTextPlane(new CFastPlane),
      m_nBaseX(384),
      m_nBaseY(340),
      m_nSelect(0) {}

void CSceneDebugMode::OnInit() {
  LoadPicture(m_lpBGPlane.get(), "data/images/debugmode/debugmode.bmp", nullptr);
  LoadPicture(m_lpTextPlane.get(), "data/images/debugmode/debugmode_text.bmp", nullptr);
  LoadPicture(m_lpFramePlane.get(), "data/images/debugmode/debugmode_waku.bmp", nullptr);
  m_TextLayer.GetFont()->SetText(SJ("デバッグモードに入りますか？"));
  m_TextLayer.SetPos(m_nBaseX, m_nBaseY - 64);
  m_nSelect = 0;
  ShowCursor(m_lpAppMain, true);
  DisableKeys(m_lpAppMain);
}

int CSceneDebugMode::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  if (m_lpBGPlane->IsLoaded()) plane->BltOpaque(m_lpBGPlane.get(), 0, 0);
  if (m_lpTextPlane->IsLoaded()) plane->BltTransparent(m_lpTextPlane.get(), m_nBaseX, m_nBaseY);
  // Rows are 70 pixels apart: choice 1 puts the frame at y 340 - 8 + 70 = 402.
  if (m_lpFramePlane->IsLoaded()) plane->BltTransparent(m_lpFramePlane.get(), m_nBaseX - 16, m_nBaseY - 8 + 70 * m_nSelect);
  return 0;
}

int CSceneDebugMode::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  // Inputs 1 and 2 steer by moving the pointer into the yes row (y 372) or the no row (y 436), so
  // the pointer test below decides for keys too.
  if (IsPressed(app, 1)) SetMouseXY(app, 512, 372);
  if (IsPressed(app, 2)) SetMouseXY(app, 512, 436);
  int x = 0, y = 0;
  GetMouseXY(app, &x, &y);
  const bool inX = x > 384 && x < 640;
  const bool yes = inX && y > 340 && y < 404;
  const bool no = inX && y > 404 && y < 468;
  if (yes) m_nSelect = 0;
  if (no) m_nSelect = 1;
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  // A confirm with the pointer outside both rows does nothing; y exactly 404 lies in neither row.
  if (!((left && !IsInGuard(app)) || IsJustPressed(app, 5))) return 0;
  if (yes) Answer(plane, true);
  else if (no) Answer(plane, false);
  return 0;
}

void CSceneDebugMode::Answer(CAbstractPlane* plane, bool bDebug) {
  CAppMain* app = m_lpAppMain;
  app->m_bDebug = bDebug;
  if (CFrameRateLayer* layer = app->GetFrameRateLayer()) layer->SetEnable(bDebug);
  SetGuard(app, 15);
  StartChange(this, plane, 25);
  m_lpSceneControl->ReturnScene();
}
