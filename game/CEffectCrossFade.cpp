/*
 * Keeps a 640x480 copy of a source DIB and blends it over the target DIB according to the level. A
 * plane that is not a DIB, or a copy surface without bits, is reported as unsupported and nothing
 * is drawn.
 */
#include "game/CEffectCrossFade.h"

#include "game/ScreenEffectTarget.h"

CEffectCrossFade::CEffectCrossFade() { m_SourcePlane.CreateSurface(640, 480, false); }

void CEffectCrossFade::SetSource(CAbstractPlane* plane) {
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(plane);
  if (!dib || !m_SourcePlane.GetImpl()->GetBits()) {
    if (plane) ScreenEffectTarget::ReportUnsupported("CEffectCrossFade", &m_bReported);
    return;
  }
  m_SourcePlane.GetImpl()->BltOpaque(dib, 0, 0);
}

int CEffectCrossFade::OnDraw(CAbstractPlane* target, int level) {
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib || !m_SourcePlane.GetImpl()->GetBits()) {
    ScreenEffectTarget::ReportUnsupported("CEffectCrossFade", &m_bReported);
    return 0;
  }
  // The level is clamped to 0 to 255; for example 64 packs 191 into each channel of the first
  // colour argument and 64 into the second.
  const DWORD g = (DWORD)(level < 0 ? 0 : (level > 255 ? 255 : level));
  dib->GetImpl()->BlendBltTransparentRGB(&m_SourcePlane, 0, 0, (255 - g) * 0x010101u, g * 0x010101u);
  return 0;
}
