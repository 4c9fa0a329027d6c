#pragma once

#include "engine/foundation/CStepCounter.h"

// Told after a picture tag changed a picture; receives the drawer's own members and may
// change them. The base does nothing.
class CScenarioChangeListener {
 public:
  virtual void OnBGChange(int* transition, CStepCounter* phase, int* picture) {}
  virtual void OnFGChange(int* transition, CStepCounter* phase, int* picture) {}
  virtual void OnLayerChange(int* transition, CStepCounter* phase, int* picture, int* layer) {}
  virtual void OnStandCharaIn(int* transition, CStepCounter* phase, int* picture, int* position) {}
  virtual void OnStandCharaOut(int* transition, CStepCounter* phase, int* picture, int* position) {}
  virtual ~CScenarioChangeListener() = default;
};
