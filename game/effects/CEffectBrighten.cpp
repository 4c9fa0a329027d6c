/*
 * Brightens the target by adding the clamped level as a grey value.
 */
#include "game/effects/CEffectBrighten.h"

#include "game/effects/ScreenEffectTarget.h"

int CEffectBrighten::OnDraw(CAbstractPlane* target, int level) {
  ScreenEffectTarget::GreyColorBlt(target, level, true);
  return 0;
}
