#include "engine/text/CMessageBackLogButton.h"

#include "engine/text/CScenarioDraw.h"

void CMessageBackLogButton::OnClick() {
  if (!m_lpOwner) return;
  CRingPtr<CBackLog> backlog = m_lpOwner->GetBackLog();
  if (!backlog || backlog->PrevPage() != 0) return;
  CRingPtr<CBackLogPage> page = backlog->GetPage();
  if (!page) return;
  CRingPtr<CTextSource> text = page->GetText();
  if (text) m_lpOwner->ShowBackLogText(text.get());
}

CFastPlane* CMessageBackLogButton::GetPlane(bool pressed) {
  if (m_lpOwner) {
    CRingPtr<CBackLog> backlog = m_lpOwner->GetBackLog();
    SetOn(backlog && backlog->IsBrowsing());
  }
  return CGUIButton::GetPlane(pressed);
}
