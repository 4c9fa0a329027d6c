/*
 * Draws the object's value as digit motions of sprite 99 and lifts it one pixel per unpaused move
 * until its end frame passes.
 */
#include "game/objects/CObjectNumber.h"

#include <cstdlib>

CObjectNumber::CObjectNumber() = default;
CObjectNumber::~CObjectNumber() = default;

void CObjectNumber::OnInit() {
  CObjectWindow::OnInit();
  SetSprite(99);
}

void CObjectNumber::OnMove() {
  if (IsPause()) return;
  ++m_nFrameCount;
  if (m_nEndFrame != 0 && m_nFrameCount > m_nEndFrame) m_nState = eState_Destroy;
}

void CObjectNumber::OnDraw() {
  if (m_nFrameCount < m_nStartFrame || !GetSpriteBase()) return;
  long long v = m_nValue;
  // Digits go from the last place leftward, 16 pixels apart: 305 puts 5 at +64, 0 at +48 and 3 at
  // +32, and only the lowest five digits fit.
  for (int place = kPlaces - 1; place >= 0 && v != 0; --place, v /= 10) {
    // A negative value shows the digits of its size.
    const int motion = kDigitMotion + (int)std::llabs(v % 10);
    SetSpriteNo(motion);
    if (GetSpriteNo() == motion) Draw(m_nX + 16 * place, m_nY - m_nFrameCount);
  }
}
