// Effects 5 to 11 and 21: rows shifted or small blocks shown by the transition generator, one
// draw per row or block in walking order (two more per displaced block of effect 6).
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

int Rand() { return TransitionRandom::rand(); }

void ShiftRows(const Frame& f) {
  if (f.H <= 0) return;
  const int m = 256 - f.p;
  for (int r = 0; r < f.H; ++r) {
    const int v = Rand();
    f.Tile(f.X + (v % m) - (m >> 1), f.Y + r, 0, r, f.W, r + 1);
  }
}

void DisplacedBlocks(const Frame& f) {
  if (f.H <= 0) return;
  const int p = f.p;
  const int j = p <= 127 ? 10 : p <= 199 ? 6 : p <= 229 ? 4 : 2;
  ForBlocks(f, 4, 2, [&](int x, int y, int bw, int bh) {
    int mx = 0, my = 0;
    if ((Rand() & 255) > p) {
      mx = Rand() % j;
      my = Rand() % j;
      if (x + mx + bw > f.W) mx = 0;
      if (y + my + bh > f.H) my = 0;
    }
    f.Tile(f.X + x, f.Y + y, x + mx, y + my, x + mx + bw, y + my + bh);
  });
}

// Each 4 x 2 block is shown when a drawn byte is not above its threshold.
template <class Threshold>
void Dissolve(const Frame& f, Threshold threshold) {
  if (f.H <= 0) return;
  ForBlocks(f, 4, 2, [&](int x, int y, int bw, int bh) {
    const int v = Rand() & 255;
    if (v <= threshold(x, y)) f.Tile(f.X + x, f.Y + y, x, y, x + bw, y + bh);
  });
}

// Each 2 x 2 block is shown with a chance that falls off with its distance from the centre
// (in half pixels), the likely disc widening with the phase.
//
// The rule compares reach - sqrt(d) >= v in doubles. Rounding keeps order, v and reach - v
// are whole, and the root of a whole number d > k^2 lies at least 1 / (2k + 1) above k, far
// beyond the rounding of numbers below 2^17: so the test is exactly d <= (reach - v)^2 with
// reach - v not negative, in whole numbers and without a root.
void DissolveFromCentre(const Frame& f) {
  if (f.H <= 0) return;
  const i64 reach = ((i64)f.p * (f.W + f.H)) >> 8;
  ForBlocks(f, 2, 2, [&](int x, int y, int bw, int bh) {
    const int v = Rand() & 255;
    const i64 dx = 2 * (i64)x - f.W, dy = 2 * (i64)y - f.H;
    const i64 k = reach - v;
    if (k >= 0 && dx * dx + dy * dy <= k * k) f.Tile(f.X + x, f.Y + y, x, y, x + bw, y + bh);
  });
}

}  // namespace

LUNO_DEFINE_TRANSITION(05, ShiftRows)
LUNO_DEFINE_TRANSITION(06, DisplacedBlocks)
LUNO_DEFINE_TRANSITION(07, [](const Frame& f) { Dissolve(f, [&](int, int) { return f.p; }); })
LUNO_DEFINE_TRANSITION(08, [](const Frame& f) {
  Dissolve(f, [&](int, int y) { return (f.H - y - 1) * 256 / f.H + 2 * f.p - 256; });
})
LUNO_DEFINE_TRANSITION(09, [](const Frame& f) {
  Dissolve(f, [&](int, int y) { return y * 256 / f.H + 2 * f.p - 256; });
})
LUNO_DEFINE_TRANSITION(10, [](const Frame& f) {
  Dissolve(f, [&](int x, int) { return (f.W - x - 1) * 256 / f.W + 2 * f.p - 256; });
})
LUNO_DEFINE_TRANSITION(11, [](const Frame& f) {
  Dissolve(f, [&](int x, int) { return x * 256 / f.W + 2 * f.p - 256; });
})
LUNO_DEFINE_TRANSITION(21, DissolveFromCentre)
