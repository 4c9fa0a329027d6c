#pragma once

#include "engine/foundation/CBoundedCounter.h"

// One of the scenario drawer's sixteen effect slots (slot s follows layer s).
struct ScenarioEffectSlot {
  ScenarioEffectSlot() { m_Level.m_nStart = 0; m_Level.m_nEnd = 0x7FFFFFFF; m_Level.m_nStep = 1; }
  int m_nKind = 0;
  CBoundedCounter m_Level;
  bool m_bActive = false;
  int m_nPicture = -1;
};
