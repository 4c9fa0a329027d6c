/*
 * Darkens the target by subtracting a grey made from the clamped level.
 */
#include "game/CEffectDarken.h"

#include "game/ScreenEffectTarget.h"

int CEffectDarken::OnDraw(CAbstractPlane* target, int level) {
  ScreenEffectTarget::GreyColorBlt(target, level, false);
  return 0;
}
