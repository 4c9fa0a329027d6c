/*
 * Turns a button click into the interpreter's OnShake and a sound, then counts 60 moves down and
 * makes a cut-in at the mark of 50.
 */
#include "game/objects/CObjectShake.h"

#include "game/objects/CObjectCutIn.h"
#include "game/objects/IScenarioInterpreter.h"
#include "game/objects/ObjectType.h"

void CObjectShake::OnInit() {
  InitButton("CObjectShake", 13);
  m_nCutInCount = m_nCutInAt = 0;
}

void CObjectShake::OnMove() {
  if (ButtonPressed()) {
    m_nCutInCount = kCutInCount;
    m_nCutInAt = kCutInAt;
    if (m_lpScenario) m_lpScenario->OnShake(0, 0);
    court::PlaySE(m_lpAppMain, kClickSE);
  }
  if (m_nCutInCount > 0) {
    const int before = m_nCutInCount--;
    // The press move counts from 60, so the cut-in comes on the ninth move after it; a new press
    // restarts the count.
    if (before == m_nCutInAt + 1) {
      if (auto* lpCutIn = dynamic_cast<CObjectCutIn*>(CreateObject(OBJECT_CUTIN))) {
        lpCutIn->SetOwner(GetOwner());
        lpCutIn->m_nKind = 0;
        lpCutIn->m_nSpeaker = 0;
        lpCutIn->SetPos(32, 25);
        lpCutIn->SetLife(5, 50);
        lpCutIn->m_nState = eState_Start;
      }
    }
  }
  SlideButton();
}
