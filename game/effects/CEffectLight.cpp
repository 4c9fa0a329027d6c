#include "game/effects/CEffectLight.h"

#include "game/effects/ScreenEffectTarget.h"

#include <algorithm>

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
  // A mask of another size leaves the work plane's alpha as it was. The mask's bytes are 0
  // to 255: a level below -256 or above 640 ramps them all as those ends do.
  const int l = std::clamp(level, -256, 640);
  m_WorkPlane.RuleAlphaBlt(&m_LightPlane, 255 - l, 383 - l, 255, 0, nullptr);
  dib->BltAlpha(&m_WorkPlane, 0, 0);
  return 0;
}
