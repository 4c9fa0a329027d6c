// Effects 46 to 53: blocks of 1, 2, 4 or 8 pixels revealed in the order of a 4 x 4 threshold
// pattern repeated over the picture, one sixteenth of it every 16 phase steps.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

// A clockwise spiral from the top-left corner inwards, and a spiral from the centre outwards.
constexpr int kSpiralIn[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kSpiralOut[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

void Dither(const Frame& f, int block, const int (&pattern)[16]) {
  if (f.H <= 0) return;
  const int s = f.p >> 4;
  // Within a row of blocks the threshold repeats every four blocks: which of the four are shown
  // is known for the whole row, and the walk visits only those, still from the left.
  for (int y = 0; y < f.H; y += block) {
    const int bh = f.H - y < block ? f.H - y : block;
    const int* row = pattern + ((y / block) & 3) * 4;
    int shown[4], count = 0;
    for (int c = 0; c < 4; ++c)
      if (s >= row[c]) shown[count++] = c;
    if (count == 0) continue;
    for (int x0 = 0; x0 < f.W; x0 += 4 * block)
      for (int k = 0; k < count; ++k) {
        const int x = x0 + shown[k] * block;
        if (x >= f.W) break;
        const int bw = f.W - x < block ? f.W - x : block;
        f.Tile(f.X + x, f.Y + y, x, y, x + bw, y + bh);
      }
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(46, [](const Frame& f) { Dither(f, 1, kSpiralIn); })
LUNO_DEFINE_TRANSITION(47, [](const Frame& f) { Dither(f, 1, kSpiralOut); })
LUNO_DEFINE_TRANSITION(48, [](const Frame& f) { Dither(f, 2, kSpiralIn); })
LUNO_DEFINE_TRANSITION(49, [](const Frame& f) { Dither(f, 2, kSpiralOut); })
LUNO_DEFINE_TRANSITION(50, [](const Frame& f) { Dither(f, 4, kSpiralIn); })
LUNO_DEFINE_TRANSITION(51, [](const Frame& f) { Dither(f, 4, kSpiralOut); })
LUNO_DEFINE_TRANSITION(52, [](const Frame& f) { Dither(f, 8, kSpiralIn); })
LUNO_DEFINE_TRANSITION(53, [](const Frame& f) { Dither(f, 8, kSpiralOut); })
