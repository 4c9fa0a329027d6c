/*
 * Shows the opening demo at 30 frames per second: the background stays fixed while the text
 * picture rises, and sound 0 starts at frame 30. OnMove counts frames. Either reaching kEndCount
 * or a click or key starts a kLeaveFrames countdown. When that countdown ends, the sound stops and
 * the scene jumps to the title. OnDraw only reads m_nCount through GetTextY.
 */
#include "game/scenes/CSceneOpeningDemo.h"

#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"

#include <algorithm>

using namespace scene_support;

CSceneOpeningDemo::CSceneOpeningDemo() : m_nCount(0), m_nLeaveCount(0) {}

void CSceneOpeningDemo::OnInit() {
  SetFrameRate(m_lpAppMain, 30);
  LoadPicture(&m_BGPlane, "data/images/opdemo/opdemo_bg.bmp", nullptr);
  LoadPicture(&m_TextPlane, "data/images/opdemo/opdemo_txt.tqa", nullptr);
  m_nCount = 0;
  ShowCursor(m_lpAppMain, false);
  if (CAudioManager* audio = m_lpAppMain ? m_lpAppMain->GetAudioManager() : nullptr) {
    if (audio->m_nBGMMode != 1) audio->BGMStop();
    audio->BGMFadeCancel();
    audio->SoundLoad(0);
  }
  DisableKeys(m_lpAppMain);
}

// The text rises one pixel every two frames from y 480: count 100 gives 430, and from count 766 it
// stays at 97.
int CSceneOpeningDemo::GetTextY() const { return std::max(480 - m_nCount / 2, 97); }

int CSceneOpeningDemo::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  if (m_BGPlane.IsLoaded()) plane->BltOpaque(&m_BGPlane, 0, 0);
  if (m_TextPlane.IsLoaded()) plane->BltAuto(&m_TextPlane, 0, GetTextY());
  return 0;
}

int CSceneOpeningDemo::OnMove(CAbstractPlane* plane) {
  CAudioManager* audio = m_lpAppMain ? m_lpAppMain->GetAudioManager() : nullptr;
  // While the leave countdown runs, input and the frame count are left alone; the jump happens
  // when it reaches zero.
  if (m_nLeaveCount > 0) {
    if (--m_nLeaveCount == 0) {
      if (audio) audio->SoundStop(0);
      StartChange(this, plane, 48);
      m_lpSceneControl->JumpScene(eScene_Title);
    }
    return 0;
  }
  if (m_nCount == 30 && audio) audio->SoundPlay(0);
  if (m_nCount >= kEndCount) m_nLeaveCount = kLeaveFrames;
  if (IsInGuard(m_lpAppMain)) return 0;
  bool left = false, right = false;
  GetPushed(m_lpAppMain, &left, &right);
  // Keys 5 and 6 or either mouse button cut the demo short; the guard set here is what IsInGuard
  // checks before input is read.
  if (IsJustPressed(m_lpAppMain, 5) || IsJustPressed(m_lpAppMain, 6) || left || right) {
    m_nLeaveCount = kLeaveFrames;
    SetGuard(m_lpAppMain, 30);
  }
  ++m_nCount;
  return 0;
}
