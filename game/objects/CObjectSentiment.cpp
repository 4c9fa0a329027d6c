/*
 * Draws a row of up to five gauge units from sprite 1 fetched from the app, and moves it with four
 * 20-move counters. Show and Hide set one of the vertical pair, MarkIn and MarkOut one of the
 * horizontal pair, each clearing the other so only one direction runs. Inc and Dec keep the count
 * between 0 and 5.
 */
#include "game/objects/CObjectSentiment.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

constexpr int kFrames = 20;
constexpr int kSlideStep = 8;
constexpr int kSlideDepth = 80;
constexpr int kMarkStep = 32;
constexpr int kMarkDepth = -190;
constexpr int kUnitPitch = 48;

}  // namespace

void CObjectSentiment::OnInit() {
  CObjectWindow::OnInit();
  CSpriteMotion* lpWindow = court::FetchSprite(m_lpAppMain, 1);
  if (!lpWindow) ErrorLog.Out(SJ("CObjectSentiment::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  court::SetAnim(m_UnitAnim, lpWindow, 18);
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_nSlideIn = m_nSlideOut = m_nMarkIn = m_nMarkOut = 0;
  m_bShown = false;
  m_nCount = kMaxCount;
}

void CObjectSentiment::OnMove() {
  CObjectWindow::OnMove();
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  // The mark pair works the x offset with steps 32 and -32 and limits 0 and -190; the slide pair
  // works the y offset with steps 8 and -8 and limits 80 and 0.
  court::Slide(m_nMarkIn, ox, kMarkStep, 0);
  court::Slide(m_nMarkOut, ox, -kMarkStep, kMarkDepth);
  court::Slide(m_nSlideIn, oy, kSlideStep, kSlideDepth);
  court::Slide(m_nSlideOut, oy, -kSlideStep, 0);
  SetOffset(ox, oy);
}

void CObjectSentiment::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  for (int i = 0; i < m_nCount; ++i) {
    // Units sit 48 pixels apart: three units go at x, x+48 and x+96.
    BltSprite(&m_UnitAnim, m_nX + kUnitPitch * i, m_nY);
    m_UnitAnim.Next();
  }
}

void CObjectSentiment::Show() {
  m_nSlideIn = kFrames;
  m_nSlideOut = 0;
  m_bShown = true;
}

void CObjectSentiment::Hide() {
  m_nSlideIn = 0;
  m_nSlideOut = kFrames;
  m_bShown = false;
}

void CObjectSentiment::MarkIn() {
  m_nMarkIn = kFrames;
  m_nMarkOut = 0;
}

void CObjectSentiment::MarkOut() {
  m_nMarkIn = 0;
  m_nMarkOut = kFrames;
}

void CObjectSentiment::Inc() { m_nCount = std::min(m_nCount + 1, kMaxCount); }

void CObjectSentiment::Dec() { m_nCount = std::max(m_nCount - 1, 0); }
