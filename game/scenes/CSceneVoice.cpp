/*
 * Shows one picture of a voice sequence and plays its voice. The sequence state lives in the app's
 * m_nVoiceSeq: [0] is the picture index, [1] the count left and [2] the position in s_VoiceTable.
 * Each OnInit uses up one of those left, and a decide re-enters this same scene with [0] and [2]
 * advanced.
 */
#include "game/scenes/CSceneVoice.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sound/CSoundLoader.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "platform/sjis.h"

using namespace scene_support;

// Maps a position in the sequence to a voice number of the voice loader.
const int s_VoiceTable[CSceneVoice::kVoices] = {259, 263, 271, 282, 316, 8,   1,   24,  426, 168, 436,
                                                444, 462, 521, 532, 536, 543, 560, 621, 623, 673, 838,
                                                847, 347, 350, 369, 385, 389, 579, 581, 583, 593, 595};

CSceneVoice::CSceneVoice() : m_lpPicture(nullptr) {}

void CSceneVoice::OnInit() {
  CAppMain* app = m_lpAppMain;
  SetFrameRate(app, 30);
  app->m_nVoiceSeq[1] -= 1;
  const int bg = app->m_nVoiceSeq[0];
  CPlaneCache* cache = app->GetBGLoader();
  // An index outside the BG cache leaves no picture, and OnDraw then draws nothing.
  m_lpPicture = bg >= 0 && bg < cache->GetCount() ? cache->GetPlane(bg) : nullptr;
  const int v = app->m_nVoiceSeq[2];
  CAudioManager* audio = app->GetAudioManager();
  if (v < 0 || v >= kVoices) {
    ErrorLog.Out(SJ("CSceneVoice::OnInitでボイス番号(%d)が範囲外です"), v);
  } else if (audio && s_VoiceTable[v] < audio->GetVoiceLoader()->GetCount()) {
    audio->GetVoiceLoader()->Play(s_VoiceTable[v]);
  }
  DisableKeys(app);
}

int CSceneVoice::OnDraw(CAbstractPlane* plane) {
  if (plane && m_lpPicture) plane->BltOpaque(m_lpPicture, 0, 0);
  return 0;
}

void CSceneVoice::StopVoice() {
  if (CAudioManager* audio = m_lpAppMain->GetAudioManager()) audio->GetVoiceLoader()->StopCurrent();
}

int CSceneVoice::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  if (IsInGuard(app)) return 0;
  bool left = false, right = false;
  GetPushed(app, &left, &right);
  // With [1] at 0 the decide is ignored. Entering with [1] = 3 before the first OnInit allows the
  // first picture and two more.
  if ((left || IsJustPressed(app, 5)) && app->m_nVoiceSeq[1] > 0) {
    app->m_nVoiceSeq[0] += 1;
    app->m_nVoiceSeq[2] += 1;
    StopVoice();
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    m_lpSceneControl->JumpScene(eScene_Voice);
  } else if (right || IsJustPressed(app, 6) || IsJustPressed(app, 7) || IsJustPressed(app, 8)) {
    StopVoice();
    if (CAudioManager* audio = app->GetAudioManager()) audio->SEReplay(2);
    SetGuard(app, 15);
    StartChange(this, plane, 21);
    m_lpSceneControl->ReturnScene();
  }
  return 0;
}
