/*
 * Passes a stand character's entry or exit on to the target drawer's message window set or clear,
 * only when the target and both pointers are present.
 */
#include "game/scenario/CMessageWindowCallback.h"

#include "game/scenario/CMyScenarioDraw.h"

void CMessageWindowCallback::OnSet(int* picture, int* position) {
  if (m_lpTarget && picture && position) m_lpTarget->SetMessageWindow(*picture, *position);
}

void CMessageWindowCallback::OnClear(int* picture, int* position) {
  if (m_lpTarget && picture && position) m_lpTarget->ClearMessageWindow(*picture, *position);
}
