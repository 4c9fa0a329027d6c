// Effects 33 to 45: squares growing in the cells of a grid, blinds of columns or rows opening a
// line at a time, and diagonal blinds. The phase is reduced to a level, so the picture changes
// every 16, 32 or 64 phase steps.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

// The top-left level x level corner of every cell.
void GridSquares(const Frame& f, int cell, int levelShift) {
  if (f.H <= 0) return;
  const int s = f.p >> levelShift;
  for (int y = 0; y < f.H; y += cell) {
    const int sh = y + s > f.H ? f.H - y : s;
    for (int x = 0; x < f.W; x += cell) {
      const int sw = x + s > f.W ? f.W - x : s;
      f.Tile(f.X + x, f.Y + y, x, y, x + sw, y + sh);
    }
  }
}

// Line b of each period of `mask + 1` lines opens once the level reaches its place in the
// period, counted from the period's start (or from its end when backwards).
void Blinds(const Frame& f, bool columns, int mask, bool backwards) {
  const Oriented o{f, columns};
  const int n = o.Across();
  if (n <= 0) return;
  const int s = f.p >> (mask == 7 ? 5 : 4);
  for (int b = 0; b < n; ++b) {
    const int place = backwards ? mask - (b & mask) : (b & mask);
    if (s >= place) o.InPlace(0, b, o.Along(), b + 1);
  }
}

// Segments of `level` pixels every `period` pixels, each row starting (y mod (period - 1))
// pixels further left than the row above.
void DiagonalBlinds(const Frame& f, int period) {
  if (f.H <= 0) return;
  const int s = f.p >> (period == 8 ? 5 : 4);
  const int m = period - 1;
  for (int y = 0; y < f.H; ++y) {
    for (int start = -(y % m); start < f.W; start += period) {
      int width = start + s > f.W ? f.W - start : s;
      int left = start;
      if (start < 0) {
        left = 0;
        width += start;
        if (width < 0) width = 0;
      }
      f.Tile(f.X + left, f.Y + y, left, y, left + width, y + 1);
    }
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(33, [](const Frame& f) { GridSquares(f, 4, 6); })
LUNO_DEFINE_TRANSITION(34, [](const Frame& f) { GridSquares(f, 8, 5); })
LUNO_DEFINE_TRANSITION(35, [](const Frame& f) { GridSquares(f, 16, 4); })
LUNO_DEFINE_TRANSITION(36, [](const Frame& f) { Blinds(f, true, 7, false); })
LUNO_DEFINE_TRANSITION(37, [](const Frame& f) { Blinds(f, true, 7, true); })
LUNO_DEFINE_TRANSITION(38, [](const Frame& f) { Blinds(f, true, 15, false); })
LUNO_DEFINE_TRANSITION(39, [](const Frame& f) { Blinds(f, true, 15, true); })
LUNO_DEFINE_TRANSITION(40, [](const Frame& f) { Blinds(f, false, 7, false); })
LUNO_DEFINE_TRANSITION(41, [](const Frame& f) { Blinds(f, false, 7, true); })
LUNO_DEFINE_TRANSITION(42, [](const Frame& f) { Blinds(f, false, 15, false); })
LUNO_DEFINE_TRANSITION(43, [](const Frame& f) { Blinds(f, false, 15, true); })
LUNO_DEFINE_TRANSITION(44, [](const Frame& f) { DiagonalBlinds(f, 8); })
LUNO_DEFINE_TRANSITION(45, [](const Frame& f) { DiagonalBlinds(f, 16); })
