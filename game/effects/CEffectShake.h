#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CScreenEffect.h"

class CAbstractPlane;

// Shakes the screen sideways by 8 pixels, right and left on alternate frames, while the level
// is below 255.
class CEffectShake : public CScreenEffect {
 public:
  CEffectShake();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  int GetOffset() const { return m_nOffset; }

 private:
  CRingPtr<CAbstractPlane> m_lpPlane;
  int m_nOffset = 8;
  bool m_bReported = false;
};
