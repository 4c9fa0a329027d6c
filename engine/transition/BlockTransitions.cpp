// Effects 55 to 64: the source cut into small blocks, each drawn unturned away from its own
// place and moving home as the phase reaches 256: flying from random distances (taken from the
// fixed random table, so a phase always shows the same picture), flying outwards, on turning
// paths, or as a grid turned about the centre.
#include "engine/foundation/CCosTable.h"
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/TransitionTables.h"
#include "engine/transition/Transitions.h"

#include <cmath>

using namespace transition_frame;

namespace {

// What the paths of one block are made of.
struct Block {
  i64 x, y;    // its corner in the source
  i64 o, r;    // the corner's offset from the centre
  i64 t;       // its distance from the centre, truncated
  i64 dx, dy;  // the unit direction from the centre, times 256 (0 at the centre)
  i64 k1, k2;  // the row's seeds into the random table
};

struct Terms {
  const BYTE* R;
  i64 Lr;    // the length still to travel: W + H at phase 0, 0 at 256
  i64 a;     // the turning angle, 512 steps a turn
  i64 c, s;  // its cosine and sine in 16.16
  int W, H;
};

// Seeds of the random index: the first row's and their growth per row of blocks.
struct Seeds {
  int k1Step = 0;
  int k2Step = 0;
};

// Draws every block at (X + x, Y + y) + offset(terms, block). The distance and direction are
// worked out only for the paths that use them.
template <bool kDirection, class Offset>
void FlyBlocks(const Frame& f, int bw, int bh, Seeds seeds, Offset offset) {
  PrepareTransitionTables();
  const BYTE* R = GetTransitionRandomTable();
  if (!R || f.H <= 0) return;
  const i64 span = (i64)f.W + f.H;
  const i64 a = 2 * (256 - f.p);
  const Terms terms{R, span - ((f.p * span) >> 8), a, CosTable[a & 511], CosTable[(a - 128) & 511],
                    f.W, f.H};
  i64 k1 = 0, k2 = 1;
  for (i64 y = 0; y < f.H; y += bh, k1 += seeds.k1Step, k2 += seeds.k2Step) {
    const i64 h = f.H - y < bh ? f.H - y : bh;
    for (i64 x = 0; x < f.W; x += bw) {
      const i64 w = f.W - x < bw ? f.W - x : bw;
      Block b{x, y, x - f.W / 2, y - f.H / 2, 0, 0, 0, k1, k2};
      if (kDirection) b.t = (i64)std::sqrt((double)(b.o * b.o + b.r * b.r));
      if (b.t != 0) {
        b.dx = (b.o * 256) / b.t;
        b.dy = (b.r * 256) / b.t;
      }
      const auto [ox, oy] = offset(terms, b);
      f.Tile(f.X + x + ox, f.Y + y + oy, x, y, x + w, y + h);
    }
  }
}

struct Offset {
  i64 x, y;
};

// Outwards from the centre by a random share of the remaining length.
Offset Outwards(const Terms& t, const Block& b) {
  return {(t.R[(b.k1 + b.x) & 255] * b.dx * t.Lr) >> 16, (t.R[(b.k2 + b.x) & 255] * b.dy * t.Lr) >> 16};
}

// The block's corner turned by the angle about the centre, relative to the corner.
Offset Turned(const Terms& t, const Block& b) {
  return {((b.o * t.c) >> 16) - ((t.s * b.r) >> 16), ((b.r * t.c) >> 16) + ((b.o * t.s) >> 16)};
}

constexpr Seeds kOutwardSeeds{26, 38};

void RandomFlight(const Frame& f) {
  FlyBlocks<false>(f, 4, 2, {}, [](const Terms& t, const Block& b) {
    return Offset{(t.Lr * t.R[(b.x + b.y) & 255]) >> 8, (t.Lr * t.R[(b.x + b.y + 1) & 255]) >> 8};
  });
}

void OutwardFlight(const Frame& f, int bw) { FlyBlocks<true>(f, bw, 2, kOutwardSeeds, Outwards); }

void TurningOutwardFlight(const Frame& f) {
  FlyBlocks<true>(f, 4, 2, kOutwardSeeds, [](const Terms& t, const Block& b) {
    const Offset e = Outwards(t, b);
    return Offset{(e.x * t.c) >> 16, (e.y * t.s) >> 16};
  });
}

void RadialTurning(const Frame& f) {
  FlyBlocks<true>(f, 4, 2, {}, [](const Terms& t, const Block& b) {
    if (b.t == 0) return Offset{0, 0};
    const i64 fx = ((t.s * b.o * 256) >> 16) / b.t;
    const i64 fy = ((t.c * b.r * 256) >> 16) / b.t;
    return Offset{(fx * t.Lr) >> 8, (fy * t.Lr) >> 8};
  });
}

void TurningByDistance(const Frame& f) {
  FlyBlocks<false>(f, 4, 2, {}, [](const Terms& t, const Block& b) {
    const i64 cx = CosTable[(t.a >> 2) & 511];
    return Offset{MulDiv((int)t.Lr, (int)(b.o * cx), 16777216),
                  MulDiv((int)t.Lr, (int)(b.r * t.s), 16777216)};
  });
}

void TurnedGrid(const Frame& f, int bw) {
  FlyBlocks<false>(f, bw, bw, {}, [](const Terms& t, const Block& b) {
    // Placed at the turned corner measured from the centre.
    const Offset turned = Turned(t, b);
    return Offset{t.W / 2 + turned.x - b.x, t.H / 2 + turned.y - b.y};
  });
}

void TurnedGridFlight(const Frame& f) {
  FlyBlocks<true>(f, 4, 4, {52, 76}, [](const Terms& t, const Block& b) {
    const Offset turned = Turned(t, b);
    const i64 fx = (b.dx * t.R[(b.x + b.k1) & 255] * t.Lr) >> 16;
    const i64 fy = (b.dy * t.R[(b.x + b.k2) & 255] * t.Lr) >> 16;
    return Offset{turned.x - b.dx + ((fx * t.c) >> 16), turned.y - b.dy + ((fy * t.s) >> 16)};
  });
}

}  // namespace

LUNO_DEFINE_TRANSITION(55, RandomFlight)
LUNO_DEFINE_TRANSITION(56, [](const Frame& f) { OutwardFlight(f, 4); })
LUNO_DEFINE_TRANSITION(57, [](const Frame& f) { OutwardFlight(f, 2); })
LUNO_DEFINE_TRANSITION(58, TurningOutwardFlight)
LUNO_DEFINE_TRANSITION(59, RadialTurning)
LUNO_DEFINE_TRANSITION(60, TurningByDistance)
LUNO_DEFINE_TRANSITION(61, [](const Frame& f) { TurnedGrid(f, 2); })
LUNO_DEFINE_TRANSITION(62, [](const Frame& f) { TurnedGrid(f, 4); })
LUNO_DEFINE_TRANSITION(63, [](const Frame& f) { TurnedGrid(f, 8); })
LUNO_DEFINE_TRANSITION(64, TurnedGridFlight)
