// Effects 65 to 68: each cell or block timed or displaced by its own byte of the fixed random
// table: cells whose content rises into place from their bottom edge, and blocks jittering
// by an offset that shrinks with the phase.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/TransitionTables.h"
#include "engine/transition/Transitions.h"

#include <algorithm>

using namespace transition_frame;

namespace {

// Cells of `cell` pixels: the top l rows of each cell shown at its bottom, l growing from a
// random starting phase.
void RisingCells(const Frame& f, int cell) {
  PrepareTransitionTables();
  const BYTE* R = GetTransitionRandomTable();
  if (!R || f.H <= 0) return;
  const int seedStep = cell == 8 ? 104 : 208;
  int k = 0;
  for (int y = 0; y < f.H; y += cell, k += seedStep) {
    for (int x = 0; x < f.W; x += cell) {
      const int v = f.p + R[(k + (x >> 3)) & 255] / 2;
      const int l = std::min(cell == 8 ? (v >> 4) - 8 : (v >> 3) - 16, cell);
      if (l <= 0) continue;
      f.Tile(f.X + x, f.Y + y + cell - l, x, y, x + std::min(cell, f.W - x),
              y + std::min(l, f.H - y));
    }
  }
}

// Blocks of 4 x 4 at a random offset; `shrink` turns the two table bytes into the offset.
template <class Shrink>
void JitterBlocks(const Frame& f, Shrink shrink) {
  PrepareTransitionTables();
  const BYTE* R = GetTransitionRandomTable();
  if (!R || f.H <= 0) return;
  ForBlocks(f, 4, 4, [&](int x, int y, int bw, int bh) {
    const int gx = R[(13 * (y >> 2) + (x >> 2)) & 255];
    const int gy = R[((x >> 2) + 19 * (y >> 2)) & 255];
    int dx = 0, dy = 0;
    shrink(gx, gy, &dx, &dy);
    f.Tile(f.X + x + dx, f.Y + y + dy, x, y, x + bw, y + bh);
  });
}

}  // namespace

LUNO_DEFINE_TRANSITION(65, [](const Frame& f) { RisingCells(f, 8); })
LUNO_DEFINE_TRANSITION(66, [](const Frame& f) { RisingCells(f, 16); })
LUNO_DEFINE_TRANSITION(67, [](const Frame& f) {
  const int q = (f.p >> 1) + 1;
  JitterBlocks(f, [q](int gx, int gy, int* dx, int* dy) {
    *dx = (gx - 128) / q;
    *dy = (gy - 128) / q;
  });
})
// Centred sideways, but only downwards: the blocks settle from below.
LUNO_DEFINE_TRANSITION(68, [](const Frame& f) {
  const int g = 256 - f.p;
  JitterBlocks(f, [g](int gx, int gy, int* dx, int* dy) {
    *dx = ((gx - 128) * g) >> 11;
    *dy = (gy * g) >> 11;
  });
})
