#pragma once

#include "engine/text/CScenarioQuery.h"

// The answers of the markup's numeric conditions: 0 debug mode, 1 the statement was
// shaken, 2 the expected item was presented, 3 another item was presented.
class CMyScenarioQuery : public CScenarioQuery {
 public:
  explicit CMyScenarioQuery(bool bDebug = false) : m_bDebug(bDebug) {}
  bool Query(int n) override;
  ~CMyScenarioQuery() override = default;

  bool m_bDebug;
  bool m_bShake = false;
  bool m_bPresented = false;
  int m_nExpectedItem = -1;
  int m_nPresentedItem = -1;
};
