// Effects 0 to 4: the source mirrored by columns or rows, or bulged along a half sine wave
// that flattens as the phase grows.
#include "engine/foundation/CCosTable.h"
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

// Every line drawn at the mirrored line's place.
void Mirror(const Frame& f, bool columns) {
  const Oriented o{f, columns};
  const int n = o.Across();
  for (int b = 0; b < n; ++b) o.Tile(o.OriginAlong(), o.OriginAcross() + n - 1 - b, 0, b, o.Along(), b + 1);
}

// Line b stretched by 1 + 2 sin(pi * a / 256) * (256 - p) / 256 about the middle of the line.
void Bulge(const Frame& f, bool columns) {
  static CCosTable s_cosTable;
  const Oriented o{f, columns};
  const double s = (256 - f.p) * 0.00390625;
  const int n = o.Across();
  const int len = o.Along();
  for (int b = 0; b < n; ++b) {
    const int a = (int)(((i64)b * 256) / n);
    const int k = CosTable[(a - 128) & 511] * 2;
    const double factor = k * s * (1.0 / 65536.0) + 1.0;
    const i64 stretched = (i64)(factor * len);
    const i64 shift = (i64)((factor - 1.0) * (len >> 1));
    o.Stretched(o.OriginAlong() - shift, o.OriginAcross() + b, 0, b, len, b + 1, stretched, 1);
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(00, [](const Frame& f) { Mirror(f, true); })
LUNO_DEFINE_TRANSITION(02, [](const Frame& f) { Mirror(f, false); })
LUNO_DEFINE_TRANSITION(03, [](const Frame& f) { Bulge(f, false); })
LUNO_DEFINE_TRANSITION(04, [](const Frame& f) { Bulge(f, true); })
