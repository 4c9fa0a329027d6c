/*
 * A click flips the owner's skip mode; each picture fetch sets the on state from it.
 */
#include "engine/text/CMessageSkipButton.h"

#include "engine/text/CScenarioDraw.h"

void CMessageSkipButton::OnClick() {
  if (m_lpOwner) m_lpOwner->SetSkip(!m_lpOwner->IsSkip());
}

CFastPlane* CMessageSkipButton::GetPlane(bool pressed) {
  if (m_lpOwner) SetOn(m_lpOwner->IsSkip());
  return CGUIButton::GetPlane(pressed);
}
