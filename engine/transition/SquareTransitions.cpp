// Effects 12 to 20, 22 and 23: a square growing from the centre or a corner, interlaced lines
// sliding in from both sides, and a curtain with a ragged edge.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

#include <algorithm>

using namespace transition_frame;

namespace {

enum SquareFrom { eFromCentre, eFromTopLeft, eFromTopRight, eFromBottomLeft, eFromBottomRight };

void Square(const Frame& f, SquareFrom from) {
  const i64 W = f.W, H = f.H;
  const i64 s = ((i64)f.p * std::max(W, H)) >> 8;
  const bool right = from == eFromTopRight || from == eFromBottomRight;
  const bool bottom = from == eFromBottomLeft || from == eFromBottomRight;
  i64 L = 0, T = 0;
  if (from == eFromCentre) {
    L = std::max<i64>(0, (W >> 1) - (s >> 1));
    T = std::max<i64>(0, (H >> 1) - (s >> 1));
  } else {
    if (right) L = std::max<i64>(0, W - s);
    if (bottom) T = std::max<i64>(0, H - s);
  }
  const i64 w = L + s > W ? W - L : s;
  const i64 h = T + s > H ? H - T : s;
  f.Tile(f.X + L, f.Y + T, L, T, L + w, T + h);
}

// The height of the one-line tile starting at line b: 1, or what is left of the source.
i64 LineExtent(i64 b, int n) { return b + 1 > n ? n - b : 1; }

// Even lines come in from the start of the line, odd lines from its end.
void Interlace(const Frame& f, bool columns) {
  const Oriented o{f, columns};
  const int n = o.Across();
  if (n <= 0) return;
  const i64 len = o.Along();
  const i64 e = ((i64)f.p * len) >> 8;
  for (i64 b = 0; b < n; b += 2) {
    o.InPlace(0, b, std::min(len, e), b + 1);
    const i64 L = std::max<i64>(0, len - e - 1);
    o.InPlace(L, b + 1, len, b + 1 + LineExtent(b + 1, n));
  }
}

// Lines 4k and 4k + 2 complete in the first half of the phase, 4k + 1 and 4k + 3 in the second.
void InterlaceTwoPasses(const Frame& f, bool columns) {
  const Oriented o{f, columns};
  const int n = o.Across();
  if (n <= 0) return;
  const i64 len = o.Along();
  const auto pass = [&](i64 reach, int first) {
    for (i64 g = 0; g < n; g += 4) {
      o.InPlace(0, g + first, std::min(len, reach), g + first + LineExtent(g + first, n));
      const i64 L = std::max<i64>(0, len - reach - 1);
      o.InPlace(L, g + first + 2, len, g + first + 2 + LineExtent(g + first + 2, n));
    }
  };
  pass(((i64)f.p * len) >> 7, 0);
  if (f.p > 128) pass(((i64)(f.p - 128) * len) >> 7, 1);
}

// The six source lines next to the curtain's edge, shifted alternately left and right.
i64 RaggedShift(int k, i64 W) {
  switch (k) {
    case 0: return -(W / 9);
    case 1: return W / 9;
    case 2: return -((2 * W) / 9);
    case 3: return (2 * W) / 9;
    case 4: return -(W / 3);
    default: return W / 3;
  }
}

void Curtain(const Frame& f, bool rising) {
  const i64 W = f.W, H = f.H;
  const i64 e = ((i64)f.p * H) >> 8;
  if (!rising) {
    f.Tile(f.X, f.Y, 0, 0, W, std::min(H, e));
    for (int k = 0; k < 6; ++k) {
      const i64 row = e + k;
      if (row >= H) break;  // below the source: nothing to show
      f.Tile(f.X + RaggedShift(k, W), f.Y + row, 0, row, W, row + 1);
    }
    return;
  }
  const i64 b = H - e;
  const i64 T = std::max<i64>(0, b);
  f.Tile(f.X, f.Y + T, 0, T, W, T + (T + e > H ? H - T : e));
  for (int k = 0; k < 6; ++k) {
    const i64 row = b - 1 - k;
    if (row < 0 || row >= H) continue;  // outside the source: nothing to show
    f.Tile(f.X + RaggedShift(k, W), f.Y + row, 0, row, W, row + 1);
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(12, [](const Frame& f) { Square(f, eFromCentre); })
LUNO_DEFINE_TRANSITION(13, [](const Frame& f) { Square(f, eFromTopLeft); })
LUNO_DEFINE_TRANSITION(14, [](const Frame& f) { Square(f, eFromTopRight); })
LUNO_DEFINE_TRANSITION(15, [](const Frame& f) { Square(f, eFromBottomLeft); })
LUNO_DEFINE_TRANSITION(16, [](const Frame& f) { Square(f, eFromBottomRight); })
LUNO_DEFINE_TRANSITION(17, [](const Frame& f) { Interlace(f, false); })
LUNO_DEFINE_TRANSITION(18, [](const Frame& f) { Interlace(f, true); })
LUNO_DEFINE_TRANSITION(19, [](const Frame& f) { InterlaceTwoPasses(f, false); })
LUNO_DEFINE_TRANSITION(20, [](const Frame& f) { InterlaceTwoPasses(f, true); })
LUNO_DEFINE_TRANSITION(22, [](const Frame& f) { Curtain(f, false); })
LUNO_DEFINE_TRANSITION(23, [](const Frame& f) { Curtain(f, true); })
