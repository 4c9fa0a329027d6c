// The software blits of CPlane: per-channel blends, stretches, mosaic and negation on the
// locked surfaces. Source and destination share the screen's format, so nothing is converted;
// each routine picks its loop by the destination's depth.
#include "engine/draw/CPlane.h"

#include "engine/draw/CPlaneScreen.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Weight k of the source and of the destination: 2 red, 1 green, 0 blue.
struct CPlane::Weights {
  DWORD s[3];
  DWORD d[3];
};

namespace {

struct Locked {
  BYTE* bits;
  LONG pitch;
  int depth;
  DWORD mask[3];  // blue, green, red: the channels of weights 0, 1, 2
  DWORD colourBits;
};

Locked FromDesc(const DDSURFACEDESC& desc) {
  const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  return {static_cast<BYTE*>(desc.lpSurface), desc.lPitch, (int)pf.dwRGBBitCount,
          {pf.dwBBitMask, pf.dwGBitMask, pf.dwRBitMask},
          pf.dwRBitMask | pf.dwGBitMask | pf.dwBBitMask};
}

template <int B>
DWORD LoadPx(const BYTE* p) {
  if constexpr (B == 1) {
    return p[0];
  } else if constexpr (B == 3) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
  } else {
    std::conditional_t<B == 2, WORD, DWORD> v;
    std::memcpy(&v, p, B);
    return v;
  }
}

template <int B>
void StorePx(BYTE* p, DWORD v) {
  if constexpr (B == 3) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
  } else {
    std::conditional_t<B == 1, BYTE, std::conditional_t<B == 2, WORD, DWORD>> t = decltype(t)(v);
    std::memcpy(p, &t, B);
  }
}

template <class F>
void ByDepth(int depth, F&& f) {
  switch (depth) {
    case 8:
      f(std::integral_constant<int, 1>{});
      break;
    case 16:
      f(std::integral_constant<int, 2>{});
      break;
    case 24:
      f(std::integral_constant<int, 3>{});
      break;
    case 32:
      f(std::integral_constant<int, 4>{});
      break;
    default:
      break;
  }
}

// Whether a source pixel is the key. The keyed copies at 32 bits compare the whole word, the
// keyed blends its colour bits; 16 bits always the colour bits, 24 bits the three bytes.
template <int B>
bool IsKey(const BYTE* p, DWORD key, DWORD colourBits, bool wholeWord) {
  const DWORD v = LoadPx<B>(p);
  if constexpr (B == 1) return v == key;
  if constexpr (B == 3) return v == (key & 0xFFFFFF);
  if constexpr (B == 4)
    if (wholeWord) return v == key;
  return (v & colourBits) == key;
}

template <int B>
DWORD BlendPx(DWORD s, DWORD d, const Locked& l, const CPlane::Weights& w) {
  if constexpr (B == 3) {
    DWORD out = 0;
    for (int k = 0; k < 3; ++k) {
      const DWORD sc = (s >> (8 * k)) & 0xFF, dc = (d >> (8 * k)) & 0xFF;
      out |= (((sc * w.s[k] + dc * w.d[k]) >> 8) & 0xFF) << (8 * k);
    }
    return out;
  } else {
    uint64_t out = 0;
    for (int k = 0; k < 3; ++k) {
      const uint64_t m = l.mask[k];
      out |= (((s & m) * uint64_t(w.s[k]) + (d & m) * uint64_t(w.d[k])) >> 8) & m;
    }
    return DWORD(out);
  }
}

// One axis of the walk: the first source index, its error term and the steps.
struct Axis {
  long long start;
  long long err;
  long long step;
  long long rem;
  long long den;
  int count;
};

// The same axis for a 1:1 copy: one source pixel per destination pixel, never a carry.
Axis Unscaled(long long start, int count) { return {start, -1, 1, 0, 1, count}; }

// Draw first, then step: the source index moves `step`, the error grows by `rem` and a
// non-negative error moves one more and drops by `den`.
template <int B, class Op>
void Walk(const Locked& d, int dx, int dy, const Locked& s, const Axis& ax, const Axis& ay,
          const Op& op) {
  long long sy = ay.start, ey = ay.err;
  for (int j = 0; j < ay.count; ++j) {
    BYTE* dp = d.bits + ptrdiff_t(dy + j) * d.pitch + ptrdiff_t(dx) * B;
    const BYTE* sl = s.bits + ptrdiff_t(sy) * s.pitch;
    long long sx = ax.start, ex = ax.err;
    for (int i = 0; i < ax.count; ++i) {
      op(dp + ptrdiff_t(i) * B, sl + ptrdiff_t(sx) * B);
      sx += ax.step;
      ex += ax.rem;
      if (ex >= 0) {
        ++sx;
        ex -= ax.den;
      }
    }
    sy += ay.step;
    ey += ay.rem;
    if (ey >= 0) {
      ++sy;
      ey -= ay.den;
    }
  }
}

// The per-pixel work of every variant: copy or blend, keyed or not.
template <int B>
void Draw(const Locked& d, int dx, int dy, const Locked& s, const Axis& ax, const Axis& ay,
          const CPlane::Weights* w, bool keyed, DWORD key) {
  // A key of -1 is no key: no pixel value equals it.
  keyed = keyed && key != 0xFFFFFFFFu;
  const bool wholeWord = w == nullptr;
  if (!w) {
    if (keyed)
      Walk<B>(d, dx, dy, s, ax, ay, [&](BYTE* dp, const BYTE* sp) {
        if (!IsKey<B>(sp, key, s.colourBits, wholeWord)) std::memcpy(dp, sp, B);
      });
    else
      Walk<B>(d, dx, dy, s, ax, ay, [](BYTE* dp, const BYTE* sp) { std::memcpy(dp, sp, B); });
    return;
  }
  if constexpr (B == 1) {
    return;  // no blends of palette pixels
  } else {
    auto blend = [&](BYTE* dp, const BYTE* sp) {
      StorePx<B>(dp, BlendPx<B>(LoadPx<B>(sp), LoadPx<B>(dp), d, *w));
    };
    if (keyed)
      Walk<B>(d, dx, dy, s, ax, ay, [&](BYTE* dp, const BYTE* sp) {
        if (!IsKey<B>(sp, key, s.colourBits, wholeWord)) blend(dp, sp);
      });
    else
      Walk<B>(d, dx, dy, s, ax, ay, blend);
  }
}

// The stretch's start on one axis (draw-then-step walk). The destination runs from dLo for
// dSize pixels, the source from sLo to sHi; a clip edge past dLo skips the hidden pixels.
bool StretchAxis(LONG clipLo, LONG clipHi, long long dLo, long long dSize, LONG sLo, LONG sHi,
                 Axis* a, int* dStart) {
  const long long sw = (long long)sHi - sLo, dw = dSize;
  long long left = dLo, start = sLo, err;
  const long long k = (long long)clipLo - dLo;
  if (k > 0) {
    left = clipLo;
    const long long t = k * sw - dw;
    if (t > 0) {
      const long long adv = t / dw + 1;
      start += adv;
      err = t - adv * dw;
    } else {
      err = t;
    }
  } else {
    err = -dw;
  }
  const long long right = std::min(dLo + dSize, (long long)clipHi);
  if (start >= sHi || left >= right) return false;
  a->start = start;
  a->step = sw / dw;
  a->rem = sw - a->step * dw;
  a->err = err - 1;
  a->den = dw;
  a->count = int(right - left);
  *dStart = int(left);
  return true;
}

DWORD SourceKey(IDirectDrawSurface* surface) {
  DDCOLORKEY key;
  if (surface->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK) return 0xFFFFFFFFu;
  return key.dwColorSpaceLowValue;
}

}  // namespace

RECT CPlane::ClipOf(const RECT* clip) const {
  RECT c = clip ? *clip : RECT{0, 0, m_nWidth, m_nHeight};
  // Nothing may land outside this plane, whatever the clip says.
  c.left = std::max<LONG>(c.left, 0);
  c.top = std::max<LONG>(c.top, 0);
  c.right = std::min<LONG>(c.right, m_nWidth);
  c.bottom = std::min<LONG>(c.bottom, m_nHeight);
  return c;
}

bool CPlane::ClipUnscaled(const RECT& c, int srcWidth, int srcHeight, RECT* r, int* px, int* py) {
  long long x = *px, y = *py;
  long long sl = r->left, st = r->top, sr = r->right, sb = r->bottom;
  // Only pixels of the source are read.
  if (sl < 0) {
    x -= sl;
    sl = 0;
  }
  if (st < 0) {
    y -= st;
    st = 0;
  }
  sr = std::min<long long>(sr, srcWidth);
  sb = std::min<long long>(sb, srcHeight);
  const long long right = x + (sr - sl), bottom = y + (sb - st);
  if (right < c.left || bottom < c.top || x >= c.right || y >= c.bottom) return false;
  if (c.left > x) {
    sl += c.left - x;
    x = c.left;
  }
  if (c.top > y) {
    st += c.top - y;
    y = c.top;
  }
  if (right > c.right) sr -= right - c.right;
  if (bottom > c.bottom) sb -= bottom - c.bottom;
  if (sr <= sl || sb <= st) return false;
  *r = RECT{LONG(sl), LONG(st), LONG(sr), LONG(sb)};
  *px = int(x);
  *py = int(y);
  return true;
}

int CPlane::BlendBlt(CAbstractPlane* src, int x, int y, BYTE srcW2, BYTE srcW1, BYTE srcW0,
                     BYTE dstW2, BYTE dstW1, BYTE dstW0, const RECT* srcRect, const RECT* clip,
                     bool keyed) {
  const Weights w{{srcW0, srcW1, srcW2}, {dstW0, dstW1, dstW2}};
  return BlendBltCore(src, x, y, &w, srcRect, clip, keyed);
}

int CPlane::BltR(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                 const RECT* clip, bool keyed) {
  return BltRCore(src, x, y, nullptr, srcRect, dstSize, clip, keyed);
}

int CPlane::BltR(CAbstractPlane* src, int x, int y, BYTE srcW2, BYTE srcW1, BYTE srcW0, BYTE dstW2,
                 BYTE dstW1, BYTE dstW0, const RECT* srcRect, const int* dstSize, const RECT* clip,
                 bool keyed) {
  const Weights w{{srcW0, srcW1, srcW2}, {dstW0, dstW1, dstW2}};
  return BltRCore(src, x, y, &w, srcRect, dstSize, clip, keyed);
}

int CPlane::BlendBltCore(CAbstractPlane* src, int x, int y, const Weights* w, const RECT* srcRect,
                         const RECT* clip, bool keyed) {
  CPlane* s = nullptr;
  RECT r;
  if (const auto done = UnscaledSource(src, srcRect, clip, &s, &r, &x, &y)) return *done;
  const DWORD key = keyed ? SourceKey(s->m_lpSurface) : 0xFFFFFFFFu;
  DDSURFACEDESC dd, sd;
  if (LockWhole(m_lpSurface, &dd, DDLOCK_WAIT) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::BlendBltでSurfaceのLockに失敗"));
    return 2;
  }
  if (LockWhole(s->m_lpSurface, &sd, DDLOCK_WAIT) != DD_OK) {
    m_lpSurface->Unlock(nullptr);
    ErrorLog.Out(SJ("CPlane::BlendBltでSurfaceのLockに失敗"));
    return 3;
  }
  const Locked dl = FromDesc(dd), sl = FromDesc(sd);
  const Axis ax = Unscaled(r.left, r.right - r.left), ay = Unscaled(r.top, r.bottom - r.top);
  // Both planes take the screen's format; a source of another depth is not drawn.
  if (dl.depth == sl.depth)
    ByDepth(dl.depth, [&](auto bytes) { Draw<bytes()>(dl, x, y, sl, ax, ay, w, keyed, key); });
  s->m_lpSurface->Unlock(nullptr);
  m_lpSurface->Unlock(nullptr);
  return 0;
}

int CPlane::BltRCore(CAbstractPlane* src, int x, int y, const Weights* w, const RECT* srcRect,
                     const int* dstSize, const RECT* clip, bool keyed) {
  if (!m_lpSurface) return -1;
  CPlane* s = AsPlane(src);
  int sw = 0, sh = 0;
  if (s) s->GetSize(&sw, &sh);
  const RECT r = srcRect ? *srcRect : RECT{0, 0, sw, sh};
  // A 1:1 request goes to the unscaled routines.
  if (!dstSize || (s && (long long)r.right - r.left == dstSize[0] &&
                   (long long)r.bottom - r.top == dstSize[1])) {
    if (w)
      return BlendBltCore(src, x, y, w, srcRect, clip, keyed);
    return keyed ? BltFastKey(src, x, y, srcRect, clip) : BltFastOpaque(src, x, y, srcRect, clip);
  }
  const RECT c = ClipOf(clip);
  if (!CPlaneScreen::GetCurrentDirectDraw()) return 1;
  if (!s || !s->m_lpSurface) return 3;
  if (dstSize[0] <= 0 || dstSize[1] <= 0 || r.right <= r.left || r.bottom <= r.top) return 4;
  // The walk reads every part of the source rectangle, so it must lie in the source.
  if (r.left < 0 || r.top < 0 || r.right > sw || r.bottom > sh) {
    ErrorLog.Out(SJ("CPlane::BltRで転送元の矩形がプレーンの外 (%d,%d)-(%d,%d)"), (int)r.left,
                 (int)r.top, (int)r.right, (int)r.bottom);
    return 4;
  }
  Axis ax, ay;
  int dx, dy;
  if (!StretchAxis(c.left, c.right, x, dstSize[0], r.left, r.right, &ax, &dx) ||
      !StretchAxis(c.top, c.bottom, y, dstSize[1], r.top, r.bottom, &ay, &dy))
    return 4;
  const DWORD key = keyed ? SourceKey(s->m_lpSurface) : 0xFFFFFFFFu;
  DDSURFACEDESC dd, sd;
  if (LockWhole(m_lpSurface, &dd, DDLOCK_WAIT) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::BltRでSurfaceのLockに失敗"));
    return 2;
  }
  if (LockWhole(s->m_lpSurface, &sd, DDLOCK_WAIT) != DD_OK) {
    m_lpSurface->Unlock(nullptr);
    ErrorLog.Out(SJ("CPlane::BltRでSurfaceのLockに失敗"));
    return 3;
  }
  const Locked dl = FromDesc(dd), sl = FromDesc(sd);
  if (dl.depth == sl.depth)
    ByDepth(dl.depth, [&](auto bytes) { Draw<bytes()>(dl, dx, dy, sl, ax, ay, w, keyed, key); });
  s->m_lpSurface->Unlock(nullptr);
  m_lpSurface->Unlock(nullptr);
  return 0;
}

int CPlane::MosaicBlt(int blockSize, const RECT* rc) {
  if (!m_lpSurface) return -1;
  // A negative size is refused like 0.
  if (blockSize <= 0) return -2;
  const RECT r = ClipOf(rc);
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  DDSURFACEDESC desc;
  if (LockWhole(m_lpSurface, &desc, DDLOCK_WAIT) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::MosaicBltでSurfaceのLockに失敗"));
    return 1;
  }
  const Locked l = FromDesc(desc);
  ByDepth(l.depth, [&](auto bytes) {
    constexpr int B = bytes();
    const long long n = blockSize;
    for (long long by = r.top; by < r.bottom; by += n) {
      const long long bb = std::min<long long>(by + n, r.bottom);
      for (long long bx = r.left; bx < r.right; bx += n) {
        const long long br = std::min<long long>(bx + n, r.right);
        const DWORD v = LoadPx<B>(l.bits + ptrdiff_t(by) * l.pitch + ptrdiff_t(bx) * B);
        for (long long yy = by; yy < bb; ++yy) {
          BYTE* p = l.bits + ptrdiff_t(yy) * l.pitch;
          for (long long xx = bx; xx < br; ++xx) StorePx<B>(p + ptrdiff_t(xx) * B, v);
        }
      }
    }
  });
  m_lpSurface->Unlock(nullptr);
  return 0;
}

int CPlane::FlushBlt(const RECT* rc) {
  if (!m_lpSurface) return -1;
  const RECT r = ClipOf(rc);
  if (r.left >= r.right || r.top >= r.bottom) return 1;
  DDSURFACEDESC desc;
  if (LockWhole(m_lpSurface, &desc, DDLOCK_WAIT) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::FlushBltでSurfaceのLockに失敗"));
    return 1;
  }
  const Locked l = FromDesc(desc);
  ByDepth(l.depth, [&](auto bytes) {
    constexpr int B = bytes();
    // Every bit of each pixel, those outside the colour masks too.
    for (LONG y = r.top; y < r.bottom; ++y) {
      BYTE* p = l.bits + ptrdiff_t(y) * l.pitch + ptrdiff_t(r.left) * B;
      const ptrdiff_t n = ptrdiff_t(r.right - r.left) * B;
      for (ptrdiff_t i = 0; i < n; ++i) p[i] = BYTE(~p[i]);
    }
  });
  m_lpSurface->Unlock(nullptr);
  return 0;
}
