/*
 * Draws the owner player's combo count beside the owner. OnMove holds during pause, follows the
 * owner's position from m_nStartFrame, and destroys the counter when the owner is gone or
 * m_nEndFrame has passed. OnDraw reads the count and combo time from the owner as a
 * CObjectEXPlayerBase.
 */
#include "game/objects/CObjectCombo.h"

#include "engine/foundation/CErrorLog.h"
#include "game/objects/CObjectEXPlayerBase.h"
#include "platform/sjis.h"

CObjectCombo::CObjectCombo() = default;
CObjectCombo::~CObjectCombo() = default;

void CObjectCombo::OnInit() {
  CObjectWindow::OnInit();
  // Sprite set 99 supplies the digit motions and the label motion used through kDigitMotion and
  // kLabelMotion.
  SetSprite(99);
}

void CObjectCombo::OnMove() {
  if (IsPause()) return;
  if (m_nFrameCount >= m_nStartFrame) {
    CGameObject* lpOwner = GetOwner();
    if (!lpOwner) {
      // Its player has gone: nothing is left to count.
      ErrorLog.Out(SJ("CObjectCombo::OnMoveでオーナーが見つからない"));
      m_nState = eState_Destroy;
      return;
    }
    SetPos(lpOwner->m_nX, lpOwner->m_nY);
  }
  ++m_nFrameCount;
  // An end frame of 0 means the counter never ends by time.
  if (m_nEndFrame != 0 && m_nFrameCount > m_nEndFrame) m_nState = eState_Destroy;
}

void CObjectCombo::DrawMotion(int n, int x, int y) {
  if (!GetSpriteBase()) return;
  SetSpriteNo(n);
  // Draws only if the motion was actually set, so a set lacking motion n draws nothing rather than
  // the previous motion.
  if (GetSpriteNo() == n) Draw(x, y);
}

void CObjectCombo::OnDraw() {
  if (m_nFrameCount < m_nStartFrame) return;
  auto* lpPlayer = dynamic_cast<CObjectEXPlayerBase*>(GetOwner());
  if (!lpPlayer || lpPlayer->m_nCombo < 2) return;
  const int n = lpPlayer->m_nCombo;
  // y rises as m_nComboTime falls. For a count of 27, digit 7 draws at m_nX, 2 at m_nX - 16 and
  // the label at m_nX + 16. For 105, only 5 and the label draw, since (105/10)%10 is 0.
  const int y = m_nY + lpPlayer->m_nComboTime - 64;
  DrawMotion(kDigitMotion + n % 10, m_nX, y);
  if ((n / 10) % 10 != 0) DrawMotion(kDigitMotion + (n / 10) % 10, m_nX - 16, y);
  DrawMotion(kLabelMotion, m_nX + 16, y);
}
