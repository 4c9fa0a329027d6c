// The animation that the game's scenes and objects hold by value.
#pragma once

#include "engine/sprite/CSpriteAnimation.h"

class CGameSpriteAnimation : public CSpriteAnimation {};
