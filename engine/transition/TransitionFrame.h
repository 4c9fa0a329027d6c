// What every built-in effect shares: the phase and blit-kind frame around its partial picture,
// and the drawing step in source coordinates. Internal to the effect files.
#pragma once

#include "engine/transition/TransitionBlt.h"

#include <cstdint>

namespace transition_frame {

using i64 = int64_t;

inline bool IsTransBltKind(int kind) { return kind >= eTransBlt_Opaque && kind <= eTransBlt_Auto; }

// Positions are worked out in 64 bits so that a far-off destination position cannot wrap; one
// this far lands off every plane either way.
inline int ClampPos(i64 v) {
  constexpr i64 kFar = i64(1) << 30;
  return (int)(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

struct Frame {
  CAbstractPlane* dst;
  CAbstractPlane* src;
  i64 X;
  i64 Y;
  int p;  // 1 to 255
  int kind;
  int rate;
  const RECT* clip;
  int W = 0;  // the source's size
  int H = 0;

  // The source rectangle (l, t, r, b) drawn at (dx, dy); an empty one draws nothing and
  // costs no call.
  void Piece(i64 dx, i64 dy, i64 l, i64 t, i64 r, i64 b) const {
    if (r <= l || b <= t) return;
    const RECT rc = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
    TransitionBltByKind(dst, src, ClampPos(dx), ClampPos(dy), &rc, nullptr, kind, rate, clip);
  }

  // The same, stretched to w x h.
  void Stretched(i64 dx, i64 dy, i64 l, i64 t, i64 r, i64 b, i64 w, i64 h) const {
    if (r <= l || b <= t || w <= 0 || h <= 0) return;
    const RECT rc = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
    const int size[2] = {ClampPos(w), ClampPos(h)};
    TransitionBltByKind(dst, src, ClampPos(dx), ClampPos(dy), &rc, size, kind, rate, clip);
  }

  // The whole source at (X, Y).
  int Whole() const {
    return TransitionBltByKind(dst, src, ClampPos(X), ClampPos(Y), nullptr, nullptr, kind, rate,
                               clip);
  }
};

// Phase 0 or less draws nothing; 256 or more draws the whole source in one step and returns
// its result; in between body(frame) draws the partial picture and the result is 0.
// A blit kind that names no slot draws nothing at any phase, so at 256 and above it returns 0
// at once rather than walking an effect whose phase arithmetic is meant for 1 to 255.
template <class Body>
int Run(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, int rate,
        const RECT* clip, Body&& body) {
  if (phase <= 0) return 0;
  if (!dst || !src) return 1;
  Frame f{dst, src, x, y, phase, kind, rate, clip};
  if (phase >= 256) return IsTransBltKind(kind) ? f.Whole() : 0;
  src->GetSize(&f.W, &f.H);
  body(f);
  return 0;
}

}  // namespace transition_frame
