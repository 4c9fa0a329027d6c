/*
 * Shows a picture from the court data cache through a transition whose phase is m_Fade. Show
 * restarts the counter forward from 0 toward 256 in steps of 32, and Hide turns it backward.
 * OnMove steps the counter every frame and hides the window once it has run back to its start.
 */
#include "game/objects/CObjectItemWindow.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/transition/TransitionBlt.h"
#include "game/objects/CourtSupport.h"

void CObjectItemWindow::OnInit() {
  CObjectWindow::OnInit();
  m_bKillOffScreen = false;
  m_nLayer = 3;
  m_Fade.Set(0, kFadeEnd, kFadeStep);
}

// Starts as a plain moving object, passing over the window base's own start.
void CObjectItemWindow::OnStart() { CMoveObject::OnStart(); }

void CObjectItemWindow::OnMove() {
  CObjectWindow::OnMove();
  m_Fade.IncSaturate();
  // Reaching the start while going forward changes nothing; only the backward run hides the
  // window.
  if (m_Fade.m_bBackward && m_Fade.Get() == m_Fade.m_nStart) CSpriteDrawable::SetVisible(false);
}

void CObjectItemWindow::OnDraw() {
  CFastPlane* lpPicture = court::GetDataPicture(m_lpAppMain, m_nPicture);
  if (!lpPicture || !g_lpDrawTarget) return;
  // The picture number is looked up every frame; without that picture or a draw target, nothing is
  // drawn.
  TransitionBlt(kTransition, g_lpDrawTarget, lpPicture, m_nX, m_nY, m_Fade.Get(), eTransBlt_Auto, 255, nullptr);
}

void CObjectItemWindow::Show() {
  m_Fade.Set(0, kFadeEnd, kFadeStep);
  m_Fade.m_bBackward = false;
  CSpriteDrawable::SetVisible(true);
}

void CObjectItemWindow::Hide() { m_Fade.m_bBackward = true; }
