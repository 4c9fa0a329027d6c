#pragma once

#include "platform/win32types.h"

// Where a blit test draws: the destination point and, each where given, the source
// rectangle, the stretched size and the clip.
struct BlitGeometry {
  const char* name;
  int x, y;
  bool hasSrc;
  RECT src;
  bool hasSize;
  int size[2];
  bool hasClip;
  RECT clip;
  const RECT* Src() const { return hasSrc ? &src : nullptr; }
  const int* Size() const { return hasSize ? size : nullptr; }
  const RECT* Clip() const { return hasClip ? &clip : nullptr; }
};
