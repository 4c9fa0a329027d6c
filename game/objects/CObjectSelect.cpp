/*
 * Shows up to three clickable choice rows, each a frame from sprite 1 with a text plane centred in
 * a 400 by 45 box. Start arms a show delay; while visible, input-enabled and with no delay
 * pending, OnMove tracks the hovered row and turns a click into a result for the interpreter, then
 * hides. AddSelectItem renders a row's text, which OnDraw blits.
 */
#include "game/objects/CObjectSelect.h"

#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/draw/CFastPlane.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "platform/sjis.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kTextSize = 24;
constexpr COLORREF kTextColor = 0x32465A;  // red 90, green 70, blue 50
constexpr int kTextBoxW = 400;
constexpr int kTextBoxH = 45;
constexpr int kHoverShift = 4;
constexpr int kPickSE = 1;

}  // namespace

void CObjectSelect::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectSelect::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  court::SetAnim(m_FrameAnim, GetSpriteBase(), 23);
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_bShown = false;
  m_nShowDelay = m_nHideDelay = 0;
  m_nHover = -1;
  std::fill(std::begin(m_bRowSet), std::end(m_bRowSet), false);
}

RECT CObjectSelect::GetChoiceRect(int i) {
  RECT rc = court::AnimRect(m_FrameAnim, m_nX, m_nY + kRowPitch * i);
  // Without its frame picture a row is still its text's box, so that the choice can be made.
  if (rc.right <= rc.left || rc.bottom <= rc.top) rc = RECT{rc.left, rc.top, rc.left + kTextBoxW, rc.top + kTextBoxH};
  return rc;
}

void CObjectSelect::OnMove() {
  CObjectWindow::OnMove();
  const court::Click click = court::ReadClick(m_lpAppMain, m_lpScenario);
  // Without an interpreter there is nobody to take a choice.
  if (CSpriteDrawable::IsVisible() && m_lpScenario && m_lpScenario->IsInputEnabled() && m_nShowDelay == 0 &&
      m_nHideDelay == 0) {
    // The hover is cleared each move and set again only while the pointer is over a row that has a
    // text.
    m_nHover = -1;
    for (int i = 0; i < kChoices; ++i) {
      if (!m_bRowSet[i] || !court::IsInside(GetChoiceRect(i), click.x, click.y)) continue;
      // The delay test is repeated because Hide inside this loop sets the hide delay, so no later
      // row can also be picked on the same move.
      if (click.pushed && m_nShowDelay == 0 && m_nHideDelay == 0) {
        // Results are 1-based: the second row reports 2.
        m_lpScenario->SetSelectResult(i + 1, 0);
        court::PlaySE(m_lpAppMain, kPickSE);
        Hide();
      }
      m_nHover = i;
    }
  }
  // Start's 20 makes the rows appear on the twentieth move after it.
  if (m_nShowDelay > 0 && --m_nShowDelay == 0) CSpriteDrawable::SetVisible(true);
  // Hide sets the delay to 1, so the window goes invisible at the end of the same move that took
  // the click.
  if (m_nHideDelay > 0 && --m_nHideDelay == 0) CSpriteDrawable::SetVisible(false);
}

void CObjectSelect::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  for (int i = 0; i < kChoices; ++i) {
    // The hovered row's frame and text move 4 pixels right and down.
    const int shift = i == m_nHover ? kHoverShift : 0;
    const int bx = m_nX + shift, by = m_nY + shift;
    BltSprite(&m_FrameAnim, bx, by + kRowPitch * i);
    m_FrameAnim.Next();
    if (!m_bRowSet[i]) continue;
    int w = 0, h = 0;
    m_TextPlane[i].GetSize(&w, &h);
    if (g_lpDrawTarget && w > 0 && h > 0)
      g_lpDrawTarget->BltAlpha(&m_TextPlane[i], bx + (kTextBoxW - w) / 2, by + kRowPitch * i + (kTextBoxH - h) / 2);
  }
}

void CObjectSelect::Start() {
  m_nShowDelay = kShowDelay;
  m_nHideDelay = 0;
  m_bShown = true;
}

void CObjectSelect::Hide() {
  m_nShowDelay = 0;
  m_nHideDelay = 1;
  m_bShown = false;
}

void CObjectSelect::AddSelectItem(int nIndex, std::string text) {
  if (nIndex < 0 || nIndex >= kChoices) return;
  if (!m_bShown) std::fill(std::begin(m_bRowSet), std::end(m_bRowSet), false);
  m_bRowSet[nIndex] = true;
  CTextFont* lpFont = m_TextPlane[nIndex].GetFont();
  lpFont->SetText(text);
  lpFont->SetSize(kTextSize);
  lpFont->SetColor(kTextColor);
  m_TextPlane[nIndex].UpdateTextAA();
}
