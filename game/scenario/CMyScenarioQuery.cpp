/*
 * Answers numbered conditions from its public fields; 2 and 3 need an item presented, and other
 * numbers answer false.
 */
#include "game/scenario/CMyScenarioQuery.h"

bool CMyScenarioQuery::Query(int n) {
  switch (n) {
    case 0: return m_bDebug;
    case 1: return m_bShake;
    case 2: return m_bPresented && m_nPresentedItem == m_nExpectedItem;
    case 3: return m_bPresented && m_nPresentedItem != m_nExpectedItem;
    default: return false;
  }
}
