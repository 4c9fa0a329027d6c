#include "engine/text/CMessageBackLogButton.h"

#include "engine/draw/CFastPlane.h"
#include "engine/text/CScenarioDraw.h"

namespace {
// The weight of a button that cannot be used: it stays in place, plainly out of reach.
constexpr int kFadedRatio = 96;
}  // namespace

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

bool CMessageBackLogButton::CanOpen() {
  CRingPtr<CBackLog> backlog = m_lpOwner ? m_lpOwner->GetBackLog() : CRingPtr<CBackLog>();
  return backlog && backlog->HasOlderPage();
}

int CMessageBackLogButton::OnDraw(CAbstractPlane* plane, int x, int y, bool pressed, bool hover) {
  if (GetType() == eGUIButton_Off || (GetType() & (eGUIButton_Blink | eGUIButton_Image1 | eGUIButton_Image2)) ||
      CanOpen()) {
    return CGUIButton::OnDraw(plane, x, y, pressed, hover);
  }
  // Browsing at the oldest page keeps the on picture: the log is open, only not further back.
  CFastPlane* picture = GetPlane(false);
  if (!plane || !picture) return 0;
  return plane->BlendBltAuto(picture, x, y, kFadedRatio);
}
