#include "game/effects/CEffectLight.h"

#include "game/effects/ScreenEffectTarget.h"

CEffectLight::CEffectLight() {
  m_LightPlane.Load("data/images/effect/light.bmp", 0);
  m_WorkPlane.CreateSurface(640, 480, false);
}

int CEffectLight::OnDraw(CAbstractPlane* target, int level) {
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib || !m_WorkPlane.GetImpl()->GetBits()) {
    ScreenEffectTarget::ReportUnsupported("CEffectLight", &m_bReported);
    return 0;
  }
  m_WorkPlane.GetImpl()->BltOpaque(dib, 0, 0);
  dib->Clear();
  // A mask of another size leaves the work plane's alpha as it was.
  m_WorkPlane.RuleAlphaBlt(&m_LightPlane, 255 - level, 383 - level, 255, 0, nullptr);
  dib->BltAlpha(&m_WorkPlane, 0, 0);
  return 0;
}
