/*
 * Draws rain drops that fall straight down, with the level as their count. OnDraw resizes the drop
 * deque when the level changes. It then draws each active drop blended by its speed, either on a
 * software plane directly or on a screen plane through a converted copy, and then moves the drop.
 */
#include "game/effects/CEffectRain.h"

#include "engine/transition/TransitionRandom.h"
#include "game/effects/EffectParticleSupport.h"
#include "game/effects/ScreenEffectTarget.h"

using namespace EffectParticleSupport;

CEffectRain::CEffectRain() {
  m_Plane.Load("data/images/effect/rain.bmp", 0);
  m_nCount = 1;
  Adjust(m_Drops, 1, [this] { return NewDrop(); });
}

RainDrop CEffectRain::NewDrop() {
  RainDrop d;
  d.nMinSpeed = 15;
  d.nSpeedRange = 30;
  d.lpPlane = &m_Plane;
  d.bActive = true;
  d.nSpeed = TransitionRandom::rand() % 30 + 15;
  d.x = TransitionRandom::rand() % 640;
  // New drops spread over the whole screen; drops that start again come from above it.
  d.y = TransitionRandom::rand() % 480;
  return d;
}

int CEffectRain::OnDraw(CAbstractPlane* target, int level) {
  if (level != m_nCount) {
    if (!Adjust(m_Drops, level, [this] { return NewDrop(); })) ReportTooMany("CEffectRain", &m_bTooMany);
    m_nCount = level;
  }
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  CFastPlane* fast = ScreenEffectTarget::AsFast(target);
  // The screen copy is attempted only once; later frames reuse its result.
  CFastPlane* copy = fast ? ScreenEffectTarget::ScreenCopyOf(m_Plane, fast, m_ScreenPlane, &m_bScreenPlaneMade) : nullptr;
  if (!dib && !fast) ScreenEffectTarget::ReportUnsupported("CEffectRain", &m_bReported);
  for (RainDrop& d : m_Drops) {
    if (!d.bActive) continue;
    if (dib) {
      // Faster drops weigh more: speed 15 gives 105, and the top speed 44 gives 163.
      const DWORD a = (DWORD)(2 * d.nSpeed + 75);
      dib->BlendBltTransparentRGB(d.lpPlane, d.x, d.y, (255 - a) * 0x010101u, a * 0x010101u);
    } else if (copy) {
      // The screen planes blend by one ratio for all channels: the same grey weights.
      fast->BlendBltTransparent(copy, d.x, d.y, 2 * d.nSpeed + 75);
    }
    // A drop past 500 restarts at y -100 to -81 with a new speed and column.
    if (d.y > 500) {
      d.nSpeed = TransitionRandom::rand() % d.nSpeedRange + d.nMinSpeed;
      d.x = TransitionRandom::rand() % 640;
      d.y = TransitionRandom::rand() % 20 - 100;
    }
    d.y += d.nSpeed;
  }
  return 0;
}
