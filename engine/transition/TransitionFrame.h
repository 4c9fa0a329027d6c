// What every built-in effect shares: the phase and blit-kind frame around its partial picture,
// and the drawing step in source coordinates. Internal to the effect files.
#pragma once

#include "engine/transition/TransitionBlt.h"

#include <cstdint>

namespace transition_frame {

using i64 = int64_t;

constexpr int kMaxSourceSide = 1 << 15;

inline bool IsTransBltKind(int kind) { return kind >= eTransBlt_Opaque && kind <= eTransBlt_Auto; }

// A batch names its slot by the blit kind's own number.
static_assert(int(eTransBlt_Opaque) == eTileSlot_Opaque && int(eTransBlt_Transparent) == eTileSlot_Transparent &&
              int(eTransBlt_BlendAlpha) == eTileSlot_BlendAlpha && int(eTransBlt_Auto) == eTileSlot_Auto);

// Positions are worked out in 64 bits so that a far-off destination position cannot wrap; one
// this far lands off every plane either way.
inline int ClampPos(i64 v) {
  constexpr i64 kFar = i64(1) << 30;
  return (int)(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

// Unstretched tiles wait here and go to the destination plane in batches, in the order they
// were made: a plane that can pays its per-call work once per batch. Stretched tiles and the
// end of the effect send what waits first.
class TileBatch {
 public:
  static constexpr int kSize = 512;

  void Add(CAbstractPlane* dst, CAbstractPlane* src, int kind, int rate, const RECT* clip, const BltTile& p) {
    m_tiles[m_count++] = p;
    if (m_count == kSize) Send(dst, src, kind, rate, clip);
  }
  void Send(CAbstractPlane* dst, CAbstractPlane* src, int kind, int rate, const RECT* clip) {
    if (m_count > 0) dst->BltTiles(src, kind, rate, m_tiles, m_count, clip);
    m_count = 0;
  }

 private:
  BltTile m_tiles[kSize];
  int m_count = 0;
};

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
  TileBatch* batch = nullptr;  // null: every tile is its own call

  // The source rectangle (l, t, r, b) drawn at (dx, dy); an empty one draws nothing and
  // costs no call.
  void Tile(i64 dx, i64 dy, i64 l, i64 t, i64 r, i64 b) const {
    if (r <= l || b <= t) return;
    const RECT rc = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
    if (batch && IsTransBltKind(kind)) {
      batch->Add(dst, src, kind, rate, clip, BltTile{ClampPos(dx), ClampPos(dy), rc});
      return;
    }
    TransitionBltByKind(dst, src, ClampPos(dx), ClampPos(dy), &rc, nullptr, kind, rate, clip);
  }

  // The same, stretched to w x h.
  void Stretched(i64 dx, i64 dy, i64 l, i64 t, i64 r, i64 b, i64 w, i64 h) const {
    if (r <= l || b <= t || w <= 0 || h <= 0) return;
    Send();
    const RECT rc = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
    const int size[2] = {ClampPos(w), ClampPos(h)};
    TransitionBltByKind(dst, src, ClampPos(dx), ClampPos(dy), &rc, size, kind, rate, clip);
  }

  // Draws the tiles that wait.
  void Send() const {
    if (batch) batch->Send(dst, src, kind, rate, clip);
  }

  // The whole source at (X, Y), as the caller placed it.
  int Whole() const {
    return TransitionBltByKind(dst, src, (int)X, (int)Y, nullptr, nullptr, kind, rate, clip);
  }
};

// The frame seen along rows (swap false: a line is a row, "along" runs in x) or along columns
// (swap true: a line is a column, "along" runs in y), so that an effect and its turned twin
// are one body.
struct Oriented {
  const Frame& f;
  bool swap;

  int Along() const { return swap ? f.H : f.W; }   // pixels in a line
  int Across() const { return swap ? f.W : f.H; }  // number of lines
  i64 OriginAlong() const { return swap ? f.Y : f.X; }
  i64 OriginAcross() const { return swap ? f.X : f.Y; }

  void Tile(i64 da, i64 db, i64 a0, i64 b0, i64 a1, i64 b1) const {
    if (swap)
      f.Tile(db, da, b0, a0, b1, a1);
    else
      f.Tile(da, db, a0, b0, a1, b1);
  }
  // The tile at its own place.
  void InPlace(i64 a0, i64 b0, i64 a1, i64 b1) const {
    Tile(OriginAlong() + a0, OriginAcross() + b0, a0, b0, a1, b1);
  }
  void Stretched(i64 da, i64 db, i64 a0, i64 b0, i64 a1, i64 b1, i64 wa, i64 wb) const {
    if (swap)
      f.Stretched(db, da, b0, a0, b1, a1, wb, wa);
    else
      f.Stretched(da, db, a0, b0, a1, b1, wa, wb);
  }
};

// Walks the source in blocks of bw x bh, rows of blocks from the top and each row from the
// left, cut at the right and bottom edges: fn(x, y, width, height).
template <class Fn>
void ForBlocks(const Frame& f, int bw, int bh, Fn&& fn) {
  for (int y = 0; y < f.H; y += bh) {
    const int h = f.H - y < bh ? f.H - y : bh;
    for (int x = 0; x < f.W; x += bw) fn(x, y, f.W - x < bw ? f.W - x : bw, h);
  }
}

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
  // No plane is this large; the cap keeps every product of the effects inside 32 bits.
  if (f.W > kMaxSourceSide) f.W = kMaxSourceSide;
  if (f.H > kMaxSourceSide) f.H = kMaxSourceSide;
  TileBatch batch;
  f.batch = &batch;
  body(f);
  f.Send();
  return 0;
}

}  // namespace transition_frame

// Defines the effect Transition<n> as the common frame around a body taking the Frame.
#define LUNO_DEFINE_TRANSITION(n, ...)                                                          \
  int Transition##n(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, \
                    int rate, const RECT* clip) {                                               \
    return transition_frame::Run(dst, src, x, y, phase, kind, rate, clip, __VA_ARGS__);         \
  }
