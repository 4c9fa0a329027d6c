/*
 * Moves and draws the two banner halves by frame count. OnStart parks them a screen width off each
 * side, and OnMove brings them in by kStep per frame up to kMeet, then hands frames kLeaveFirst to
 * kLeaveLast to the subclass's LeaveStep. OnDraw draws both halves every frame and the middle
 * plate only between meeting and leaving.
 */
#include "game/objects/CObjectBanner.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"

namespace {

// Frame bounds of the timeline. kRightX is the right half's draw offset from the object's x.
constexpr int kMeet = 16;
constexpr int kLeaveFirst = 41;
constexpr int kLeaveLast = 56;
constexpr int kCenterLast = 40;
constexpr int kRightX = 205;

}  // namespace

// Base window set-up runs first. After a missing set is logged, SetAnim is still called with the
// null set for all three animations.
void CObjectBanner::InitBanner(int left, int right, int center, const char* lpMissing) {
  CObjectWindow::OnInit();
  CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(lpMissing);
  court::SetAnim(m_LeftAnim, lpText, left);
  court::SetAnim(m_RightAnim, lpText, right);
  court::SetAnim(m_CenterAnim, lpText, center);
  // The object is not killed for being off screen, and it draws on layer 3.
  m_bKillOffScreen = false;
  m_nLayer = 3;
}

void CObjectBanner::OnStart() {
  CMoveObject::OnStart();
  // 640 is 16 steps of kStep (40), so sixteen moving frames bring each half's offset from ±640
  // back to 0.
  m_nLeftX = -640;
  m_nRightX = 640;
  m_nLeftY = m_nRightY = 0;
}

void CObjectBanner::OnMove() {
  CObjectWindow::OnMove();
  const int f = m_nFrameCount;
  if (f <= kMeet) {
    m_nLeftX += kStep;
    m_nRightX -= kStep;
  } else if (f >= kLeaveFirst && f <= kLeaveLast) {
    LeaveStep();
  }
}

void CObjectBanner::OnDraw() {
  BltSprite(&m_LeftAnim, m_nX + m_nLeftX, m_nY + m_nLeftY);
  m_LeftAnim.Next();
  // kRightX places the right half beside the left one once both offsets reach 0.
  BltSprite(&m_RightAnim, m_nX + m_nRightX + kRightX, m_nY + m_nRightY);
  m_RightAnim.Next();
  // The middle plate shows only after the halves meet and before they start to leave.
  if (m_nFrameCount > kMeet && m_nFrameCount <= kCenterLast) {
    AlphaBltSprite(&m_CenterAnim, m_nX + 18, m_nY + 64, 255, 0);
    m_CenterAnim.Next();
  }
}
