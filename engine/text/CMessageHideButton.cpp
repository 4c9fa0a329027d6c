/*
 * A click makes the owner draw only its background.
 */
#include "engine/text/CMessageHideButton.h"

#include "engine/text/CScenarioDraw.h"

void CMessageHideButton::OnClick() {
  if (m_lpOwner) m_lpOwner->m_bShowScene = false;
}
