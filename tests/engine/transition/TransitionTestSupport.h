// Runs a transition on recording planes and returns what it drew.
#pragma once

#include "engine/transition/TransitionBlt.h"
#include "tests/engine/transition/RecordingPlane.h"

#include <string>
#include <vector>

struct TransitionRun {
  int w = 640, h = 480;          // the source's size
  int x = 0, y = 0;              // where the source lands
  int kind = eTransBlt_Opaque;
  int rate = 255;
  const RECT* clip = nullptr;
  int dstW = 640, dstH = 480;    // the destination's size
  std::optional<std::pair<int, int>> onlyTileAt;  // record only the tile from here

  // The calls of effect `number` at `phase` through the dispatcher.
  std::vector<BlitCall> Calls(int number, int phase, int* result = nullptr) const {
    RecordingPlane dst(dstW, dstH), src(w, h);
    dst.onlyTileAt = onlyTileAt;
    const int r = TransitionBlt(number, &dst, &src, x, y, phase, kind, rate, clip);
    if (result) *result = r;
    return dst.calls;
  }
  std::vector<std::string> Summaries(int number, int phase) const {
    std::vector<std::string> out;
    for (const BlitCall& c : Calls(number, phase)) out.push_back(c.Summary());
    return out;
  }
};

// The call whose source rectangle starts at (left, top), or null.
inline const BlitCall* FindTile(const std::vector<BlitCall>& calls, int left, int top) {
  for (const BlitCall& c : calls)
    if (c.srcRect && c.srcRect->left == left && c.srcRect->top == top) return &c;
  return nullptr;
}

// The transition generator's sequence, stepped by the test itself.
struct ModelRandom {
  unsigned state;
  int Next() {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
  }
};
