/*
 * Sets the next scenario number and jumps to the scene that s_NextSceneTable gives for the chain's
 * current step, doing this on every OnMove call.
 */
#include "game/scenes/CSceneNext.h"

#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"
#include "platform/sjis.h"

using namespace scene_support;

// Scene numbers by step of the chain: the first five steps lead to the game (scene 5), the sixth
// to scene 2, the seventh to scene 0.
const int s_NextSceneTable[CSceneNext::kTableSize] = {5, 5, 5, 5, 5, 2, 0};

void CSceneNext::OnInit() {
  SetFrameRate(m_lpAppMain, 30);
  ShowCursor(m_lpAppMain, false);
  if (CAudioManager* audio = m_lpAppMain->GetAudioManager()) audio->BGMFadeCancel();
  DisableKeys(m_lpAppMain);
}

int CSceneNext::OnMove(CAbstractPlane* plane) {
  CAppMain* app = m_lpAppMain;
  int next = eScene_Title;
  if (app->m_nNextIndex >= 0 && app->m_nNextIndex < kTableSize) {
    next = s_NextSceneTable[app->m_nNextIndex];
  } else {
    // Past the table's end the chain goes back to the title, which starts it anew.
    ErrorLog.Out(SJ("CSceneNext::OnMoveで次のシーン番号(%d)が範囲外です"), app->m_nNextIndex);
  }
  // The scenario number comes from the base saved one call earlier, plus 5; e.g. m_nNextBase {2,
  // 1} gives scenario 6 and leaves {2, 2}.
  app->m_nScenarioNo = app->m_nNextBase[1] + 5;
  app->m_nNextBase[1] = app->m_nNextBase[0];
  // The index moves on after the lookup, so the next call reads the next entry.
  ++app->m_nNextIndex;
  SetGuard(app, 15);
  StartChange(this, plane, 48);
  m_lpSceneControl->JumpScene(next);
  return 0;
}
