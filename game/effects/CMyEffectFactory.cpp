/*
 * Maps an effect kind number to a newly allocated screen effect. Unknown kinds and failed
 * allocations give null.
 */
#include "game/effects/CMyEffectFactory.h"

#include "game/effects/CEffectBlockEdge.h"
#include "game/effects/CEffectBrighten.h"
#include "game/effects/CEffectCrossFade.h"
#include "game/effects/CEffectDarken.h"
#include "game/effects/CEffectLight.h"
#include "game/effects/CEffectLight2.h"
#include "game/effects/CEffectNoise.h"
#include "game/effects/CEffectRain.h"
#include "game/effects/CEffectShake.h"
#include "game/effects/CEffectSnow.h"

#include <new>

// The factory keeps no reference to the effect. Nothrow new turns an allocation failure into null
// instead of an exception.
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
    // Negative kinds and kinds above 9 end here.
    default: return nullptr;
  }
}
