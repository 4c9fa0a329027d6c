/*
 * Blinks a mark from sprite 1 fetched from the app, using a round-trip step counter set to 0, 15
 * and step 1; the mark draws only while the counter is not running backward.
 */
#include "game/objects/CObjectUnderTestimony.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"
#include "platform/sjis.h"

void CObjectUnderTestimony::OnInit() {
  CObjectWindow::OnInit();
  CSpriteMotion* lpWindow = court::FetchSprite(m_lpAppMain, 1);
  if (!lpWindow) ErrorLog.Out(SJ("CObjectUnderTestimony::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  court::SetAnim(m_MarkAnim, lpWindow, 17);
  m_bKillOffScreen = false;
  m_nLayer = 3;
  m_Blink.Set(0, 15, 1);
  m_Blink.m_bRoundTrip = true;
  m_Blink.Reset();
}

void CObjectUnderTestimony::OnStart() { CMoveObject::OnStart(); }

void CObjectUnderTestimony::OnMove() {
  CObjectWindow::OnMove();
  m_Blink.Inc();
}

void CObjectUnderTestimony::OnDraw() {
  // The mark's animation advances only on moves where it is drawn.
  if (m_Blink.m_bBackward) return;
  BltSprite(&m_MarkAnim, m_nX, m_nY);
  m_MarkAnim.Next();
}
