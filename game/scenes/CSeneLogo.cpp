/*
 * Shows the logo centred on a cleared plane through TransitionBlt, its phase driven by a frame
 * count in OnMove. It then jumps to the opening demo with transition 5, either at the end of the
 * count or at once on a skip.
 */
#include "game/scenes/CSeneLogo.h"

#include "engine/draw/CFastPlane.h"
#include "engine/transition/TransitionBlt.h"
#include "game/app/CAppMain.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/SceneSupport.h"

using namespace scene_support;

CSeneLogo::CSeneLogo()
    : m_lpPlane(new CFastPlane), m_nCount(0), m_nPhase(0), m_nPhaseStep(8), m_nEffectNo(58) {}

void CSeneLogo::OnInit() {
  SetFrameRate(m_lpAppMain, 30);
  if (auto* back = static_cast<CFastPlane*>(GetBackPlane(m_lpAppMain))) back->SetFillColor(0xFFFFFF);
  ShowCursor(m_lpAppMain, true);
  m_nCount = 0;
  m_nPhase = 0;
  m_nPhaseStep = 8;
  m_nEffectNo = 58;
  LoadPicture(m_lpPlane.get(), "data/images/logo/logo.tqa", "CSeneLogo");
  // The second call leaves the cursor layer enabled but hidden.
  ShowCursor(m_lpAppMain, false);
  DisableKeys(m_lpAppMain);
}

int CSeneLogo::OnDraw(CAbstractPlane* plane) {
  if (!plane) return 0;
  plane->Clear();
  if (m_lpPlane->IsLoaded()) {
    int w = 0, h = 0;
    m_lpPlane->GetSize(&w, &h);
    // Centred on a 640 x 480 screen: a 320 x 240 logo goes at 160, 120.
    TransitionBlt(m_nEffectNo, plane, m_lpPlane.get(), (640 - w) / 2, (480 - h) / 2, m_nPhase, 2, 255, nullptr);
  }
  return 0;
}

int CSeneLogo::OnMove(CAbstractPlane* plane) {
  bool left = false, right = false;
  GetPushed(m_lpAppMain, &left, &right);
  const bool skip = (left || right || IsJustPressed(m_lpAppMain, 5) || IsJustPressed(m_lpAppMain, 6)) &&
                    !IsInGuard(m_lpAppMain);
  if (skip) {
    SetGuard(m_lpAppMain, 15);
    Leave(plane);
    return 0;
  }
  const int c = m_nCount;
  // At 8 a frame the phase reaches 256 at count 31 and holds until count 63. It then drops back to
  // 0 under effect 56 by count 95, and the scene leaves when the count reaches 112.
  if (c >= 0 && c < 32) m_nPhase += m_nPhaseStep;
  if (c == 64) m_nEffectNo = 56;
  if (c >= 64 && c < 96) m_nPhase -= m_nPhaseStep;
  m_nCount = c + 1;
  if (m_nCount == kFrames) Leave(plane);
  return 0;
}

void CSeneLogo::Leave(CAbstractPlane* plane) {
  StartChange(this, plane, 5);
  m_lpSceneControl->JumpScene(eScene_OpeningDemo);
}
