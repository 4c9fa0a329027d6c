// The sprite drawing front end: each function draws the current frame of an animation onto
// g_lpDrawTarget with one plane operation. The frame's offsets and the animation's are added
// to the position; the frame's opaque flag plays no part. None of them steps the animation.
//
// A hidden animation draws nothing and answers 0. So does an animation without a current
// frame, or a frame without a plane. Otherwise the answer is the plane operation's BltResult
// (1 also when there is no draw target or the frame's plane is not a surface plane).
// dstSize (width, height) stretches the frame; null draws it 1:1. Ratios and levels 0..255.
#pragma once

#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/sprite/SpriteDrawParam.h"
#include "platform/win32types.h"

class CSpriteAnimation;

// The current frame's width and height; false (outputs untouched) when hidden or frameless.
bool GetSpriteSize(CSpriteAnimation* lpAnim, int* width, int* height);

// Chooses among copy, blend, add, rotation and zoom by the request.
int DrawSprite(SpriteDrawParam param);

// Keyed copy (an alpha picture is blended by its alpha).
int BltSprite(CSpriteAnimation* lpAnim, int x, int y, const int* dstSize = nullptr);
// Blend at a constant ratio, colour-key pixels skipped.
int BlendBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize = nullptr);
// Blend at a constant ratio, every pixel.
int BlendBltSpriteNoKey(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize = nullptr);
// Saturating add of the frame scaled by the ratio.
int AddBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize = nullptr);
// Alpha compositing scaled by the ratio (an alpha picture only); the word is not used.
int AlphaBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, WORD unused, const int* dstSize = nullptr);
// Every non-key pixel becomes colour, a pixel value in the draw target's own format.
int FillShapeBltSprite(CSpriteAnimation* lpAnim, int x, int y, DWORD colour, const int* dstSize = nullptr);
// colour blended at the level over every non-key pixel.
int BlendShapeBltSprite(CSpriteAnimation* lpAnim, int x, int y, DWORD colour, int level,
                        const int* dstSize = nullptr);
