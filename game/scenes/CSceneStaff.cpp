/*
 * Shows the staff-credit picture at 30 frames per second. Once the input guard has run out, a
 * mouse button or key 5 plays sound effect 2, sets a new guard and goes to the title.
 */
#include "game/scenes/CSceneStaff.h"

#include "engine/draw/CFastPlane.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"

using namespace scene_support;

CSceneStaff::CSceneStaff() : m_lpPlane(new CFastPlane) {}

void CSceneStaff::OnInit() {
  SetFrameRate(m_lpAppMain, 30);
  LoadPicture(m_lpPlane.get(), "data/images/staff/credit.bmp", "CSceneStaff");
  DisableKeys(m_lpAppMain);
}

int CSceneStaff::OnDraw(CAbstractPlane* plane) {
  if (plane && m_lpPlane->IsLoaded()) plane->BltOpaque(m_lpPlane.get(), 0, 0);
  return 0;
}

int CSceneStaff::OnMove(CAbstractPlane* plane) {
  if (IsInGuard(m_lpAppMain)) return 0;
  bool left = false, right = false;
  GetPushed(m_lpAppMain, &left, &right);
  // Any press other than a mouse button or key 5 leaves the scene as it is.
  if (!left && !right && !IsJustPressed(m_lpAppMain, 5)) return 0;
  if (CAudioManager* audio = m_lpAppMain->GetAudioManager()) audio->SEReplay(2);
  SetGuard(m_lpAppMain, 15);
  StartChange(this, plane, 21);
  m_lpSceneControl->JumpScene(eScene_Title);
  return 0;
}
