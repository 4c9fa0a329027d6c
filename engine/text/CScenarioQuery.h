#pragma once

// The condition asked by the numeric form of "<if n>": the game answers it.
class CScenarioQuery {
 public:
  virtual bool Query(int n) = 0;
  virtual ~CScenarioQuery() = default;
};
