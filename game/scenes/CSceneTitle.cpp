/*
 * Runs the title menu. OnInit loads the background and the four item sprites and measures them,
 * clears the pause state and starts BGM 0. OnMove turns keys, mouse hover and clicks into the
 * selection kept in s_nTitleSelect, and OnDraw draws the selected item pulsing in size at full
 * alpha. The sizes in s_TitleItemSize serve both the drawing and the mouse hit test.
 */
#include "game/scenes/CSceneTitle.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "engine/sprite/CSpriteLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "platform/sjis.h"

#include <cstdint>

using namespace scene_support;

const POINT s_TitleItemPos[CSceneTitle::kItems] = {{50, 386}, {200, 386}, {350, 386}, {500, 386}};
// Reset to zero by each OnInit. An item whose sprite or size could not be had stays 0 x 0, so it
// is never hovered.
SIZE s_TitleItemSize[CSceneTitle::kItems] = {};
int s_nTitleSelect = 0;

CSceneTitle::CSceneTitle() : m_lpPlane(new CFastPlane), m_nLeaveCount(0) { m_Pulse.m_bRoundTrip = true; }

void CSceneTitle::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, app->m_nFrameRate);
  app->m_nNextBase[0] = app->m_nNextBase[1] = 0;
  CAudioManager* audio = app->GetAudioManager();
  if (audio)
    for (int n = 1; n <= 3; ++n) audio->SELoad(n);
  app->m_bPause = false;
  app->m_nPauseTime = 0;
  app->m_lpPauseOwner = nullptr;
  app->m_nNextIndex = 0;
  m_IdleTimer.Reset();
  LoadPicture(m_lpPlane.get(), "data/images/title/title_bg.bmp", "CSceneTitle");
  CSpriteMotion* sprite = app->GetSpriteLoader() ? app->GetSpriteLoader()->GetSprite(0) : nullptr;
  if (!sprite) ErrorLog.Out(SJ("CSceneTitle::OnInitでSPRITE_TITLEMENUのロードに失敗"));
  for (int i = 0; i < kItems; ++i) {
    s_TitleItemSize[i] = SIZE{0, 0};
    if (!sprite) continue;
    m_Item[i].SetChara(sprite);
    m_Item[i].SetMotion(i);
    int w = 0, h = 0;
    if (GetSpriteSize(&m_Item[i], &w, &h)) s_TitleItemSize[i] = SIZE{w, h};
  }
  m_Pulse.Set(0, 255, 8);
  m_Pulse.Reset();
  ShowCursor(app, true);
  if (audio) {
    if (audio->m_nBGMMode != 1) audio->BGMStop();
    audio->BGMFadeCancel();
    audio->BGMPlay(0);
  }
  // Keys held over from the previous scene give no edge on the first frames here.
  DisableKeys(app);
}

int CSceneTitle::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  g_lpDrawTarget = dynamic_cast<CFastPlane*>(plane);
  if (m_lpPlane->IsLoaded()) plane->BltOpaque(m_lpPlane.get(), 0, 0);
  // Zoom in 16.16 fixed point: pulse 0 gives 0x10000 (1.0) and pulse 255 gives 0x10000 + 0x3333 =
  // 78643, about 1.2.
  const int32_t z = (int32_t)(0x3333LL * ((int64_t)m_Pulse.Get() << 16) / 0xFF0000LL) + 0x10000;
  for (int i = 0; i < kItems; ++i) {
    const int x = s_TitleItemPos[i].x, y = s_TitleItemPos[i].y;
    const int w = s_TitleItemSize[i].cx, h = s_TitleItemSize[i].cy;
    SpriteDrawParam p{};
    p.lpAnim = &m_Item[i];
    if (i == s_nTitleSelect) {
      // The zoomed item is shifted left and up by half its growth so it stays centred. For
      // example, w = 100 at z = 78643 gives zw = 119 and nX = x - 9.
      const int zw = (int)(((int64_t)w * z) >> 16), zh = (int)(((int64_t)h * z) >> 16);
      p.nX = x - (zw - w) / 2;
      p.nY = y - (zh - h) / 2;
      p.nAlpha = 255;
      p.nZoom = z;
    } else {
      p.nX = x;
      p.nY = y;
      p.nAlpha = 128;
      p.nZoom = 0x10000;
    }
    DrawSprite(p);
    m_Item[i].Next();
  }
  return 0;
}

void CSceneTitle::MovePointerToSelection() {
  const int i = s_nTitleSelect;
  SetMouseXY(m_lpAppMain, s_TitleItemPos[i].x + s_TitleItemSize[i].cx / 2,
             s_TitleItemPos[i].y + s_TitleItemSize[i].cy / 2);
}

int CSceneTitle::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  CAudioManager* audio = app->GetAudioManager();
  int mx = 0, my = 0;
  GetMouseXY(app, &mx, &my);
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  // The exit countdown runs before any input is read, and once it is set all input is ignored;
  // only the pulse still moves.
  if (m_nLeaveCount > 0) {
    if (--m_nLeaveCount == 0) {
      m_lpSceneControl->ExitScene();
      return 0;
    }
  }
  m_Pulse.Inc();
  if (m_nLeaveCount > 0) return 0;
  // A selection kept from an earlier visit stays in range whatever set it.
  if (s_nTitleSelect < 0 || s_nTitleSelect >= kItems) s_nTitleSelect = 0;
  // Key 4 moves to the next item and key 3 to the previous one, with no wrap at the ends. The
  // sound plays only when the selection moved, but the pointer is put on the selected item's
  // centre either way.
  if (IsJustPressed(app, 4)) {
    if (s_nTitleSelect < kItems - 1) {
      ++s_nTitleSelect;
      if (audio) audio->SEReplay(0);
    }
    m_IdleTimer.Reset();
    MovePointerToSelection();
  }
  if (IsJustPressed(app, 3)) {
    if (s_nTitleSelect > 0) {
      --s_nTitleSelect;
      if (audio) audio->SEReplay(0);
    }
    m_IdleTimer.Reset();
    MovePointerToSelection();
  }
  for (int i = 0; i < kItems; ++i) {
    const int x = s_TitleItemPos[i].x, y = s_TitleItemPos[i].y;
    // The bounds are strict, so edge pixels never hit, nor does the -1 position given when there
    // is no mouse. Skipping the already selected item keeps the sound from replaying every frame
    // the pointer rests on it.
    if (x < mx && mx < x + s_TitleItemSize[i].cx && y < my && my < y + s_TitleItemSize[i].cy &&
        i != s_nTitleSelect) {
      s_nTitleSelect = i;
      m_IdleTimer.Reset();
      if (audio) audio->SEReplay(0);
    }
  }
  if (IsInGuard(app)) return 0;
  // A left click anywhere, not only over an item, decides the current selection.
  if (!left && !IsJustPressed(app, 5)) return 0;
  switch (s_nTitleSelect) {
    case 0:
      if (audio) audio->SEReplay(1);
      SetGuard(app, 15);
      app->m_nScenarioNo = 0;
      StartChange(this, plane, 21);
      m_lpSceneControl->JumpScene(eScene_Game);
      break;
    case 1:
    case 2:
      if (audio) audio->SEReplay(1);
      break;
    default:
      // Two seconds at the current frame rate: 60 frames at 30 fps.
      m_nLeaveCount = 2 * app->m_nFrameRate;
      // A frame rate of 0 or less would never count down to the exit.
      if (m_nLeaveCount <= 0) m_nLeaveCount = 1;
      break;
  }
  return 0;
}
