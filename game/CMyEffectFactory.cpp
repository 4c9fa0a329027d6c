/*
 * Turns an effect kind number into a newly allocated screen effect object.
 */
#include "game/CMyEffectFactory.h"

#include "game/CEffectBlockEdge.h"
#include "game/CEffectBrighten.h"
#include "game/CEffectCrossFade.h"
#include "game/CEffectDarken.h"
#include "game/CEffectLight.h"
#include "game/CEffectLight2.h"
#include "game/CEffectNoise.h"
#include "game/CEffectRain.h"
#include "game/CEffectShake.h"
#include "game/CEffectSnow.h"

#include <new>

// Kinds 0 to 9 each map to one effect class. Any other number gives null, and so does a failed
// allocation because the allocations use nothrow, so callers must check the result. For example,
// kind 8 gives the grey-noise effect, and kind 10 gives null.
CScreenEffect* CMyEffectFactory::CreateEffect(int kind) {
  switch (kind) {
    case 0: return new (std::nothrow) CEffectDarken;
    case 1: return new (std::nothrow) CEffectBrighten;
    case 2: return new (std::nothrow) CEffectSnow;
    case 3: return new (std::nothrow) CEffectRain;
    case 4: return new (std::nothrow) CEffectLight;
    case 5: return new (std::nothrow) CEffectLight2;
    case 6: return new (std::nothrow) CEffectBlockEdge;
    case 7: return new (std::nothrow) CEffectCrossFade;
    case 8: return new (std::nothrow) CEffectNoise;
    case 9: return new (std::nothrow) CEffectShake;
    default: return nullptr;
  }
}
