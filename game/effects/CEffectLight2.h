/*
 * Declares the rising light-particle effect: particles are kept in a deque that is resized to the
 * level on each draw and moved by Step after drawing.
 */
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CScreenEffect.h"
#include "game/effects/LightParticle.h"

#include <deque>

class CAbstractPlane;

// Rising light particles: the level is the number of particles.
class CEffectLight2 : public CScreenEffect {
 public:
  CEffectLight2();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  const std::deque<LightParticle>& GetParticles() const { return m_Particles; }

 private:
  LightParticle NewParticle();
  static void Step(LightParticle& p);

  // The particle count last applied; OnDraw compares it with the level so the deque is resized
  // only on a change.
  int m_nCount = 0;
  std::deque<LightParticle> m_Particles;
  CRingPtr<CAbstractPlane> m_lpPlane;
  bool m_bReported = false;
  bool m_bTooMany = false;
};
