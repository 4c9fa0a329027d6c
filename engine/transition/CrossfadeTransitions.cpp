// Effects 54, 69 and 70 hand the whole picture to one plane operation: a blend with the phase
// as ratio, and the source drawn then turned into a mosaic or negated.
#include "engine/transition/TransitionFrame.h"
#include "engine/transition/Transitions.h"

using namespace transition_frame;

namespace {

// The source drawn whole, then its area (cut to the clip) handed to `finish`. Here a blit kind
// that names no slot still reaches the finishing step, at every phase above 0.
template <class Finish>
int DrawThenFinish(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind,
                   int rate, const RECT* clip, Finish finish) {
  if (phase <= 0) return 0;
  if (!dst || !src) return 1;
  const Frame f{dst, src, x, y, phase, kind, rate, clip};
  if (phase >= 256 && IsTransBltKind(kind)) return f.Whole();
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  f.Whole();
  RECT area = {x, y, ClampPos((i64)x + w), ClampPos((i64)y + h)};
  if (clip) IntersectRect(&area, &area, clip);
  return finish(area);
}

}  // namespace

int Transition54(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind,
                 int rate, const RECT* clip) {
  if (phase <= 0) return 0;
  if (!dst || !src) return 1;
  if (phase >= 256 && IsTransBltKind(kind))
    return TransitionBltByKind(dst, src, x, y, nullptr, nullptr, kind, rate, clip);
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  // The phase, not the rate, is the ratio of every kind.
  switch (kind) {
    case eTransBlt_Opaque:
      return dst->BlendBltOpaque(src, x, y, phase, nullptr, nullptr, clip);
    case eTransBlt_Transparent:
      return dst->BlendBltTransparent(src, x, y, phase, nullptr, nullptr, clip);
    case eTransBlt_BlendAlpha:
      return dst->BlendBltAlpha(src, x, y, phase, nullptr, nullptr, clip);
    case eTransBlt_Auto:
      return dst->BlendBltAuto(src, x, y, phase, nullptr, nullptr, clip);
    default:
      return -1;
  }
}

int Transition69(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind,
                 int rate, const RECT* clip) {
  return DrawThenFinish(dst, src, x, y, phase, kind, rate, clip, [&](const RECT& area) {
    // 64 pixels at phase 1 down to 1 at 252; from 256 on (only with a kind that drew nothing)
    // the size is 0 or less, which the plane refuses.
    int block = ((255 - phase) >> 2) + 1;
    if (block < 0) block = 0;
    return dst->MosaicBlt(block, &area);
  });
}

int Transition70(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind,
                 int rate, const RECT* clip) {
  return DrawThenFinish(dst, src, x, y, phase, kind, rate, clip,
                        [&](const RECT& area) { return dst->FlushBlt(&area); });
}
