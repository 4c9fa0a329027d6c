// The screen transitions: 83 numbered effects that draw a source plane partly into a
// destination plane according to a phase, behind one dispatcher. Effects draw only through the
// blit slots of CAbstractPlane; they never touch pixels themselves.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/transition/ITransition.h"
#include "platform/win32types.h"

#include <vector>

// How each tile of the source is drawn.
enum TransBltKind : int {
  eTransBlt_Opaque = 0,       // BltOpaque
  eTransBlt_Transparent = 1,  // BltTransparent
  eTransBlt_BlendAlpha = 2,   // BlendBltAlpha with the rate as ratio
  eTransBlt_Auto = 3,         // BltAuto
};

// Every built-in effect: destination, source, where the source's top-left lands, phase 0 to
// 256, blit kind, rate (the ratio of eTransBlt_BlendAlpha), clip in destination coordinates
// or null for the whole destination.
using TransitionFunc = int (*)(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase,
                               int kind, int rate, const RECT* clip);

constexpr int kTransitionCount = 83;

// number 0 to 82: built-in effect; -1 - k: user transition k. Phases above 256 run the
// effect's partner at 512 - phase (or nothing, for an effect without one). Returns the
// effect's result, or 1 for a number that names no effect.
int TransitionBlt(int number, CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase,
                  int kind, int rate, const RECT* clip);

// One drawing step: srcRect of src (null: all of it) to (x, y) of dst, stretched to dstSize
// (two ints, or null for 1:1), through the slot of the blit kind. A kind outside 0 to 3 draws
// nothing and gives 0.
int TransitionBltByKind(CAbstractPlane* dst, CAbstractPlane* src, int x, int y,
                        const RECT* srcRect, const int* dstSize, int kind, int rate,
                        const RECT* clip);

// The effect run above phase 256 in place of the number, or -1 when nothing is drawn there.
int GetTransitionPartner(int number);

// User transitions: entry k answers transition number -1 - k. Nothing in the game fills it.
extern std::vector<CRingPtr<ITransition>> s_UserTransitionList;

// Appends a user transition (the list owns it from then on) and returns its number.
int AddUserTransition(ITransition* transition);
