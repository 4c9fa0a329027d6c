// Effects 28 to 32: the source inside a half disc growing from the middle of an edge, or a disc
// growing from the centre, drawn as one chord per row.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

#include <algorithm>
#include <cmath>

using namespace transition_frame;

namespace {

enum DiscCentre { eTopEdge, eBottomEdge, eLeftEdge, eRightEdge, eMiddle };

i64 TruncSqrt(i64 v, double scale) { return (i64)(scale * std::sqrt((double)v)); }

void Disc(const Frame& f, DiscCentre centre) {
  const i64 W = f.W, H = f.H;
  const i64 w2 = W >> 1, h2 = H >> 1;
  i64 dia;
  if (centre == eMiddle)
    dia = ((i64)f.p * (W + H)) >> 8;
  else if (centre == eTopEdge || centre == eBottomEdge)
    dia = (TruncSqrt(H * H + (W * W) / 4, 2.0) * f.p) >> 8;
  else
    dia = (TruncSqrt(W * W + (H * H) / 4, 2.0) * f.p) >> 8;
  const i64 rad = dia >> 1;
  const i64 r2 = (dia * dia) / 4;
  if (rad <= 0) return;

  // One row of the source from `left` over `len` pixels; rows at or below H draw nothing.
  const auto chord = [&](i64 y, i64 left, i64 len) {
    const i64 h = y + 1 > H ? H - y : 1;
    f.Tile(f.X + left, f.Y + y, left, y, left + len, y + h);
  };
  // A chord centred on the middle column, cut at the right edge.
  const auto centred = [&](i64 y, i64 c) {
    const i64 L = std::max<i64>(0, w2 - (c >> 1));
    if (L + c > W) c = W - L;
    chord(y, L, c);
  };

  switch (centre) {
    case eTopEdge:
      for (i64 y = 0; y < rad; ++y) centred(y, TruncSqrt(r2 - y * y, 2.0));
      break;
    case eBottomEdge:
      for (i64 d = 0; d < rad; ++d) centred(std::max<i64>(0, H - d), TruncSqrt(r2 - d * d, 2.0));
      break;
    default:
      for (i64 i = h2 - rad; i < h2 + rad; ++i) {
        const i64 k = i - h2;
        const i64 y = std::max<i64>(0, i);
        if (centre == eMiddle) {
          centred(y, TruncSqrt(r2 - k * k, 2.0));
          continue;
        }
        i64 c = TruncSqrt(r2 - k * k, 1.0);  // half a chord: the disc's centre is on the edge
        if (centre == eLeftEdge) {
          chord(y, 0, std::min(W, c));
        } else {
          const i64 L = std::max<i64>(0, W - c);
          if (L + c > W) c = W - L;
          chord(y, L, c);
        }
      }
      break;
  }
}

}  // namespace

LUNO_DEFINE_TRANSITION(28, [](const Frame& f) { Disc(f, eTopEdge); })
LUNO_DEFINE_TRANSITION(29, [](const Frame& f) { Disc(f, eBottomEdge); })
LUNO_DEFINE_TRANSITION(30, [](const Frame& f) { Disc(f, eLeftEdge); })
LUNO_DEFINE_TRANSITION(31, [](const Frame& f) { Disc(f, eRightEdge); })
LUNO_DEFINE_TRANSITION(32, [](const Frame& f) { Disc(f, eMiddle); })
