/*
 * Draws by a grey-colour blit of the target at the given level, with the flag set.
 */
#include "game/CEffectBrighten.h"

#include "game/ScreenEffectTarget.h"

int CEffectBrighten::OnDraw(CAbstractPlane* target, int level) {
  ScreenEffectTarget::GreyColorBlt(target, level, true);
  return 0;
}
