/*
 * Shared sprite draw target, null until a scene sets it.
 */
#include "engine/draw/effects/shape/DrawTarget.h"

CFastPlane* g_lpDrawTarget = nullptr;
