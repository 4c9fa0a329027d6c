#include "game/effects/CEffectLight2.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/transition/TransitionRandom.h"
#include "game/effects/EffectParticleSupport.h"
#include "game/effects/ScreenEffectTarget.h"

using namespace EffectParticleSupport;

namespace {

// A particle starts (again) below the screen at a random place, speed and sway.
void Respawn(LightParticle& p) {
  p.nBaseX = TransitionRandom::rand() % 640;
  p.y = 500 - TransitionRandom::rand() % 10;
  p.nSpeed = TransitionRandom::rand() % 4 + 2;
  p.nAngle = TransitionRandom::rand() % 512;
  p.nShift = 14;
  p.nScaleClass = ScaleClassOf(p.nSpeed);
}

}  // namespace

CEffectLight2::CEffectLight2() {
  static const char kName[] = "data/images/effect/light2.bmp";
  m_lpPlane.Reset(CreatePlane());
  CRingPtr<CAbstractPlane> other(CreatePlane());
  if (m_lpPlane) m_lpPlane->Load(kName, 1);
  if (other) other->Load(kName, 1);
  // The picture at doubled brightness: the plane gets its copy added over its keyed pixels.
  CFastPlane* dst = ScreenEffectTarget::AsFast(m_lpPlane.get());
  CFastPlane* src = ScreenEffectTarget::AsFast(other.get());
  if (dst && src) dst->AddBltKey(src, 0, 0);
  other.Reset();
  m_nCount = 1;
  Adjust(m_Particles, 1, [this] { return NewParticle(); });
  for (int i = 0; i < 150; ++i)
    for (LightParticle& p : m_Particles)
      if (p.bActive) Step(p);
}

LightParticle CEffectLight2::NewParticle() {
  LightParticle p;
  p.lpPlane = m_lpPlane.get();
  p.bActive = true;
  Respawn(p);
  p.x = p.nBaseX;
  return p;
}

void CEffectLight2::Step(LightParticle& p) {
  if (p.y < -20) Respawn(p);
  p.y -= p.nSpeed;
  p.x = p.nBaseX + Sway(p.nAngle, p.nShift);
  p.nAngle += 16;
}

int CEffectLight2::OnDraw(CAbstractPlane* target, int level) {
  if (level != m_nCount) {
    if (!Adjust(m_Particles, level, [this] { return NewParticle(); })) ReportTooMany("CEffectLight2", &m_bTooMany);
    m_nCount = level;
  }
  // The particle plane is of the screen's kind; a target of another kind cannot take it.
  const bool drawable = target && m_lpPlane && target->GetPlaneKind() == m_lpPlane->GetPlaneKind();
  if (!drawable && target) ScreenEffectTarget::ReportUnsupported("CEffectLight2", &m_bReported);
  for (LightParticle& p : m_Particles) {
    if (!p.bActive) continue;
    if (drawable) {
      int size[2];
      ScaledSize(p.lpPlane, p.nScaleClass, size);
      target->BlendBltTransparent(p.lpPlane, p.x, p.y, 255, nullptr, size, nullptr);
    }
    Step(p);
  }
  return 0;
}
