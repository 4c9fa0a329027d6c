// What the testimony and interrogation banners share: their start, the fly-in of the two
// halves and their drawing. The halves meet on frame 16, the middle part shows on frames 17
// to 40, and from frame 41 to 56 the halves leave as each banner's own step says.
#pragma once

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"
#include "platform/sjis.h"

namespace banner {

constexpr int kStep = 40;
constexpr int kMeet = 16;
constexpr int kLeaveFirst = 41;
constexpr int kLeaveLast = 56;
constexpr int kCenterLast = 40;
constexpr int kRightX = 205;

template <class T>
void Init(T& b, int left, int right, int center, const char* lpMissing) {
  b.CObjectWindow::OnInit();
  CSpriteMotion* lpText = court::FetchSprite(b.m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(lpMissing);
  court::SetAnim(b.m_LeftAnim, lpText, left);
  court::SetAnim(b.m_RightAnim, lpText, right);
  court::SetAnim(b.m_CenterAnim, lpText, center);
  b.m_bKillOffScreen = false;
  b.m_nLayer = 3;
}

template <class T>
void Start(T& b) {
  b.CMoveObject::OnStart();
  b.m_nLeftX = -640;
  b.m_nRightX = 640;
  b.m_nLeftY = b.m_nRightY = 0;
}

// The fly-in; true on the frames of the leave, which each banner does its own way.
template <class T>
bool MoveIn(T& b) {
  b.CObjectWindow::OnMove();
  const int f = b.m_nFrameCount;
  if (f <= kMeet) {
    b.m_nLeftX += kStep;
    b.m_nRightX -= kStep;
  }
  return f >= kLeaveFirst && f <= kLeaveLast;
}

template <class T>
void Draw(T& b) {
  BltSprite(&b.m_LeftAnim, b.m_nX + b.m_nLeftX, b.m_nY + b.m_nLeftY);
  b.m_LeftAnim.Next();
  BltSprite(&b.m_RightAnim, b.m_nX + b.m_nRightX + kRightX, b.m_nY + b.m_nRightY);
  b.m_RightAnim.Next();
  if (b.m_nFrameCount > kMeet && b.m_nFrameCount <= kCenterLast) {
    AlphaBltSprite(&b.m_CenterAnim, b.m_nX + 18, b.m_nY + 64, 255, 0);
    b.m_CenterAnim.Next();
  }
}

}  // namespace banner
