/*
 * Shakes the screen by copying it, shifted by m_nOffset, into a private plane and back, then
 * flipping the offset's sign. The result is offset 8 and -8 on alternate frames.
 */
#include "game/effects/CEffectShake.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "game/effects/ScreenEffectTarget.h"

CEffectShake::CEffectShake() : m_lpPlane(new CFastPlane) {
  m_lpPlane->CreateSurface(640, 480, false);
  m_nOffset = 8;
}

int CEffectShake::OnDraw(CAbstractPlane* target, int level) {
  // A level of 255 or more stops the shake and leaves the offset unchanged.
  if (level >= 255) return 0;
  CFastPlane* dst = ScreenEffectTarget::AsFast(target);
  CFastPlane* plane = static_cast<CFastPlane*>(m_lpPlane.get());
  if (dst && plane->GetSurfaceType() == eSurface_None) {
    // Made before any screen existed: a memory plane of the target's type (or 555) serves.
    if (plane->CreateMemorySurface(640, 480, dst->GetSurfaceType()) != 0)
      plane->CreateMemorySurface(640, 480, eSurface_RGB555);
  }
  if (!dst || plane->GetSurfaceType() == eSurface_None) {
    ScreenEffectTarget::ReportUnsupported("CEffectShake", &m_bReported);
    return 0;
  }
  plane->InnerBltOpaque(dst, m_nOffset, 0);
  dst->BltOpaque(plane, 0, 0);
  m_nOffset = -m_nOffset;
  return 0;
}
