#include "game/objects/CObjectThrust.h"

#include "engine/sprite/SpriteDraw.h"
#include "game/objects/IScenarioInterpreter.h"

void CObjectThrust::OnInit() {
  InitButton("CObjectThrust", 14);
  // The drawable has the button's size, as the object's own rectangle reports it.
  int w = 0, h = 0;
  if (GetSpriteSize(&m_ButtonAnim, &w, &h)) {
    m_nSpriteWidth = m_nDrawWidth = w;
    m_nSpriteHeight = m_nDrawHeight = h;
  }
}

void CObjectThrust::OnMove() {
  if (ButtonPressed()) {
    if (m_lpScenario) m_lpScenario->OnThrust(0, 0);
    court::PlaySE(m_lpAppMain, kClickSE);
  }
  SlideButton();
}
