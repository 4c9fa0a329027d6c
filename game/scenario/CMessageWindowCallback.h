#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CScenarioChangeListener.h"

class CMyScenarioDraw;

// Tells the interpreter when a standing character enters or leaves a slot, so that the
// speech balloon of that slot follows it.
class CMessageWindowCallback : public CScenarioChangeListener {
 public:
  void OnStandCharaIn(int* transition, CStepCounter* phase, int* picture, int* position) override { OnSet(picture, position); }
  void OnStandCharaOut(int* transition, CStepCounter* phase, int* picture, int* position) override {
    OnClear(picture, position);
  }
  // Never owned: the interpreter owns this callback.
  virtual void SetTarget(CRingPtr<CMyScenarioDraw> target) { m_lpTarget = target; }

 private:
  void OnSet(int* picture, int* position);
  void OnClear(int* picture, int* position);
  CRingPtr<CMyScenarioDraw> m_lpTarget;
};
