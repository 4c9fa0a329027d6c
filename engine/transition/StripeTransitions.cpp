// Effects 71 to 82: bands that start one after another and each grow across their width, and
// a straight edge sweeping over the picture with the source's line at the edge smeared over
// the rest of the destination.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

#include <algorithm>

using namespace transition_frame;

namespace {

void Stripes(const Frame& f, bool down, bool fromStart, int band) {
  const Oriented o{f, down};
  const i64 len = o.Along();
  const i64 n = (len + band + 1) / band;
  if (n <= 0) return;
  const i64 e = (f.p * (band + n)) / 256;
  for (i64 i = 0; i < n && i < e; ++i) {
    const i64 ext = std::min<i64>(band, e - i);
    i64 l, r;
    if (fromStart) {
      l = i * band;
      r = l + ext;
    } else {
      r = len - i * band;
      l = r - ext;
    }
    // A band reaching past the end stops one short of it; the last line then shows only at 256.
    if (r > len) r = len - 1;
    if (l < 0) l = 0;
    o.InPlace(l, 0, r, o.Across());
  }
}

void Wipe(const Frame& f, bool down, bool revealEnd) {
  const Oriented o{f, down};
  const i64 len = o.Along();
  // Without a line to smear there is nothing to draw (the smear would lie outside the source).
  if (len <= 0) return;
  int dw = 0, dh = 0;
  f.dst->GetSize(&dw, &dh);
  const i64 destLen = down ? dh : dw;
  const i64 across = o.Across();
  const i64 e = (len * f.p) / 256;
  if (revealEnd) {
    const i64 l = len - e;
    o.InPlace(l, 0, len, across);
    // The line just before the edge, from the destination's own edge up to the revealed part.
    o.Stretched(0, o.OriginAcross(), l - 1, 0, l, across, o.OriginAlong() + l, across);
  } else {
    o.InPlace(0, 0, e, across);
    o.Stretched(o.OriginAlong() + e, o.OriginAcross(), e, 0, e + 1, across,
                destLen - e - o.OriginAlong(), across);
  }
}

int StripesWorker(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
                  int kind, int rate, int band, const RECT* clip, bool down) {
  return Run(dst, src, x, y, phase, kind, rate, clip, [&](const Frame& f) {
    if (band > 0) Stripes(f, down, flag != 0, band);
  });
}

int WipeWorker(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
               int kind, int rate, const RECT* clip, bool down) {
  return Run(dst, src, x, y, phase, kind, rate, clip,
             [&](const Frame& f) { Wipe(f, down, flag != 0); });
}

}  // namespace

int TransitionStripesX(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase,
                       BYTE flag, int kind, int rate, int band, const RECT* clip) {
  return StripesWorker(src, dst, x, y, phase, flag, kind, rate, band, clip, false);
}

int TransitionStripesY(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase,
                       BYTE flag, int kind, int rate, int band, const RECT* clip) {
  return StripesWorker(src, dst, x, y, phase, flag, kind, rate, band, clip, true);
}

int TransitionWipeX(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
                    int kind, int rate, const RECT* clip) {
  return WipeWorker(src, dst, x, y, phase, flag, kind, rate, clip, false);
}

int TransitionWipeY(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
                    int kind, int rate, const RECT* clip) {
  return WipeWorker(src, dst, x, y, phase, flag, kind, rate, clip, true);
}

#define LUNO_STRIPES(n, worker, flag, band)                                                       \
  int Transition##n(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, \
                    int rate, const RECT* clip) {                                               \
    return worker(src, dst, x, y, phase, flag, kind, rate, band, clip);                          \
  }
#define LUNO_WIPE(n, worker, flag)                                                                \
  int Transition##n(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, \
                    int rate, const RECT* clip) {                                               \
    return worker(src, dst, x, y, phase, flag, kind, rate, clip);                                \
  }

LUNO_STRIPES(71, TransitionStripesX, 1, 16)
LUNO_STRIPES(72, TransitionStripesX, 0, 16)
LUNO_STRIPES(73, TransitionStripesX, 1, 8)
LUNO_STRIPES(74, TransitionStripesX, 0, 8)
LUNO_STRIPES(75, TransitionStripesY, 1, 16)
LUNO_STRIPES(76, TransitionStripesY, 0, 16)
LUNO_STRIPES(77, TransitionStripesY, 1, 8)
LUNO_STRIPES(78, TransitionStripesY, 0, 8)
LUNO_WIPE(79, TransitionWipeX, 1)
LUNO_WIPE(80, TransitionWipeX, 0)
LUNO_WIPE(81, TransitionWipeY, 1)
LUNO_WIPE(82, TransitionWipeY, 0)
