#include "game/effects/CEffectSnow.h"

#include "engine/transition/TransitionRandom.h"
#include "game/effects/EffectParticleSupport.h"
#include "game/effects/ScreenEffectTarget.h"

using namespace EffectParticleSupport;

namespace {

// A flake starts (again) above the screen at a random place, speed and sway.
void Respawn(SnowFlake& f) {
  f.nBaseX = TransitionRandom::rand() % 640;
  f.y = TransitionRandom::rand() % 10 - 20;
  f.nSpeed = TransitionRandom::rand() % 4 + 4;
  f.nAngle = TransitionRandom::rand() % 512;
  f.nShift = 14;
  f.nScaleClass = ScaleClassOf(f.nSpeed);
}

}  // namespace

CEffectSnow::CEffectSnow() {
  m_Plane.Load("data/images/effect/snow.bmp", 0);
  m_nCount = 1;
  Adjust(m_Flakes, 1, [this] { return NewFlake(); });
  // So that the first flake starts somewhere on its way down.
  for (int i = 0; i < 150; ++i)
    for (SnowFlake& f : m_Flakes)
      if (f.bActive) Step(f);
}

SnowFlake CEffectSnow::NewFlake() {
  SnowFlake f;
  f.bActive = true;
  f.lpPlane = &m_Plane;
  Respawn(f);
  f.x = f.nBaseX;
  return f;
}

void CEffectSnow::Step(SnowFlake& f) {
  if (f.y > 500) Respawn(f);
  f.y += f.nSpeed;
  f.x = f.nBaseX + Sway(f.nAngle, f.nShift);
  f.nAngle += 16;
}

int CEffectSnow::OnDraw(CAbstractPlane* target, int level) {
  if (level != m_nCount) {
    if (!Adjust(m_Flakes, level, [this] { return NewFlake(); })) ReportTooMany("CEffectSnow", &m_bTooMany);
    m_nCount = level;
  }
  // The flake picture is a software plane: only a software target takes it as a source.
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  CFastPlane* fast = ScreenEffectTarget::AsFast(target);
  CFastPlane* copy = fast ? ScreenEffectTarget::ScreenCopyOf(m_Plane, fast, m_ScreenPlane, &m_bScreenPlaneMade) : nullptr;
  if (!dib && !fast) ScreenEffectTarget::ReportUnsupported("CEffectSnow", &m_bReported);
  for (SnowFlake& f : m_Flakes) {
    if (!f.bActive) continue;
    if (dib) {
      int size[2];
      ScaledSize(f.lpPlane, f.nScaleClass, size);
      dib->BltTransparent(f.lpPlane, f.x, f.y, nullptr, size, nullptr);
    } else if (copy) {
      int size[2];
      ScaledSize(copy, f.nScaleClass, size);
      fast->BltTransparent(copy, f.x, f.y, nullptr, size, nullptr);
    }
    Step(f);
  }
  return 0;
}
