/*
 * Darkens the target by subtracting the clamped level as a grey value.
 */
#include "game/effects/CEffectDarken.h"

#include "game/effects/ScreenEffectTarget.h"

int CEffectDarken::OnDraw(CAbstractPlane* target, int level) {
  ScreenEffectTarget::GreyColorBlt(target, level, false);
  return 0;
}
