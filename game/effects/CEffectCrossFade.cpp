/*
 * Cross-fades the target toward a picture saved by SetSource, with the level as the blend weight.
 * A screen-plane source is copied into m_ScreenSource, which is created on first use. A software
 * source goes into the 640x480 m_SourcePlane made in the constructor. OnDraw tries the screen path
 * first and falls back to the software one.
 */
#include "game/effects/CEffectCrossFade.h"

#include "engine/draw/SurfaceType.h"
#include "game/effects/ScreenEffectTarget.h"

CEffectCrossFade::CEffectCrossFade() { m_SourcePlane.CreateSurface(640, 480, false); }

void CEffectCrossFade::SetSource(CAbstractPlane* plane) {
  if (CFastPlane* fast = ScreenEffectTarget::AsFast(plane)) {
    // A real surface is tried first, then a memory surface of the source's type if that fails.
    if (m_ScreenSource.GetSurfaceType() == eSurface_None && m_ScreenSource.CreateSurface(640, 480, false) != 0)
      m_ScreenSource.CreateMemorySurface(640, 480, fast->GetSurfaceType());
    if (m_ScreenSource.GetSurfaceType() != eSurface_None) m_ScreenSource.InnerBltOpaque(fast, 0, 0);
    return;
  }
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(plane);
  // Without software pixels on both sides nothing is saved; a null plane is not reported.
  if (!dib || !m_SourcePlane.GetImpl()->GetBits()) {
    if (plane) ScreenEffectTarget::ReportUnsupported("CEffectCrossFade", &m_bReported);
    return;
  }
  m_SourcePlane.GetImpl()->BltOpaque(dib, 0, 0);
}

int CEffectCrossFade::OnDraw(CAbstractPlane* target, int level) {
  CFastPlane* fast = ScreenEffectTarget::AsFast(target);
  if (fast && m_ScreenSource.GetSurfaceType() != eSurface_None) {
    // The screen planes blend by one ratio for all channels.
    fast->BlendBltTransparent(&m_ScreenSource, 0, 0, level < 0 ? 0 : (level > 255 ? 255 : level));
    return 0;
  }
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib || !m_SourcePlane.GetImpl()->GetBits()) {
    ScreenEffectTarget::ReportUnsupported("CEffectCrossFade", &m_bReported);
    return 0;
  }
  // The grey level is repeated in all three bytes: level 64 gives 0x404040 and the complement
  // 0xBFBFBF.
  const DWORD g = (DWORD)(level < 0 ? 0 : (level > 255 ? 255 : level));
  dib->GetImpl()->BlendBltTransparentRGB(&m_SourcePlane, 0, 0, (255 - g) * 0x010101u, g * 0x010101u);
  return 0;
}
