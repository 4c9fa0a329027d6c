// A transition effect supplied from outside the built-in table, reached by a negative
// transition number.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "platform/win32types.h"

class ITransition {
 public:
  virtual ~ITransition() = default;
  // The arguments of a built-in effect; the phase arrives as the caller gave it (0 to 512).
  virtual int Blt(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind,
                  int rate, const RECT* clip) = 0;
};
