// Effects 24 to 27: every row shifted sideways along a cosine wave whose amplitude reaches 0 at
// phase 255.
#include "engine/foundation/CCosTable.h"
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

// Row y is shifted by (CosTable[(speed * y + angle) & 511] * (255 - p) * gain) >> 16.
void Wave(const Frame& f, int speed, int angle, int gain) {
  static CCosTable s_cosTable;
  if (f.H <= 0) return;
  const i64 amplitude = (i64)(255 - f.p) * gain;
  for (int y = 0; y < f.H; ++y) {
    const i64 shift = ((i64)CosTable[(speed * y + angle) & 511] * amplitude) >> 16;
    f.Tile(f.X + shift, f.Y + y, 0, y, f.W, y + 1);
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(24, [](const Frame& f) { Wave(f, 1, 0, 2); })
LUNO_DEFINE_TRANSITION(25, [](const Frame& f) { Wave(f, 1, 256, 2); })
LUNO_DEFINE_TRANSITION(26, [](const Frame& f) { Wave(f, 8, 0, 1); })
LUNO_DEFINE_TRANSITION(27, [](const Frame& f) { Wave(f, 8, -256, 1); })
