/*
 * Models the 32-bit plane's two-plane blits in plain integer arithmetic, as a reference for tests.
 * Blit walks every destination pixel inside the clip, cut to the plane, and maps it back to a
 * source pixel, either 1:1 or by the closed-form samplers. It skips pixels that miss the source or
 * match the colour key and combines the rest with ApplyOp. RandomPicture makes inputs dense in key
 * colours, and Put and Get move pictures in and out of a CDIBPlane's bits.
 */
#include "DIBBltReference.h"

#include <algorithm>

namespace dibref {

namespace {

// Channel c of a pixel, channel 0 being the low byte; Pack puts four channels back in the same
// order.
int Ch(uint32_t p, int c) { return int((p >> (8 * c)) & 0xFF); }
uint32_t Pack(const int v[4]) {
  return uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
}

// Source index of destination index i when n source pixels stretch over m.
long long SampleNormal(long long i, long long n, long long m) {
  const long long step = n / m, rem = n % m;
  return i * step + (i * rem >= 1 ? (i * rem - 1) / m : 0);
}
// Mirrored, counted from the far edge; the last pixel at most.
long long SampleMirror(long long i, long long n, long long m) {
  return std::min((2 * i * n + m - 1) / (2 * m), n - 1);
}

}  // namespace

uint32_t ApplyOp(Op op, bool mmx, uint32_t d, uint32_t s, uint32_t dstRates, uint32_t srcRates) {
  int r[4];
  const int sa = Ch(s, 3), da = Ch(d, 3);
  switch (op) {
    case Op::Copy:
      return s;
    case Op::HalfBlend:
      for (int c = 0; c < 3; ++c) r[c] = (Ch(s, c) + Ch(d, c)) / 2;
      r[3] = sa & da;
      return Pack(r);
    case Op::RateBlend:
      for (int c = 0; c < 4; ++c)
        r[c] = std::min(255, Ch(s, c) * Ch(srcRates, c) / 256 + Ch(d, c) * Ch(dstRates, c) / 256);
      if (!mmx) r[3] = 0;
      return Pack(r);
    case Op::Add:
      for (int c = 0; c < 3; ++c) r[c] = std::min(255, Ch(s, c) + Ch(d, c));
      // Colour saturates, but alpha saturates only in the mmx model. Otherwise it wraps, so 200 +
      // 100 gives 44.
      r[3] = mmx ? std::min(255, sa + da) : (sa + da) & 255;
      return Pack(r);
    case Op::Sub:
      for (int c = 0; c < 3; ++c) r[c] = std::max(0, Ch(d, c) - Ch(s, c));
      r[3] = mmx ? std::max(0, da - sa) : (da - sa) & 255;
      return Pack(r);
    case Op::CopyClearAlpha:
      return s & 0xFFFFFF;
    case Op::CopyKeepAlpha:
      return (s & 0xFFFFFF) | (d & 0xFF000000u);
    case Op::Alpha: {
      // An alpha of 255 weighs the source as a full 256. The mmx model gives the destination the
      // rest. The other model treats alpha 0 as 256 and otherwise uses 255 - alpha, so alpha 128
      // gives 128 against 127.
      const int ws = sa == 255 ? 256 : sa;
      const int wd = mmx ? 256 - ws : (sa == 0 ? 256 : 255 - sa);
      for (int c = 0; c < 3; ++c) r[c] = std::min(255, Ch(s, c) * ws / 256 + Ch(d, c) * wd / 256);
      r[3] = 0;
      return Pack(r);
    }
    case Op::AlphaRGB:
      for (int c = 0; c < 3; ++c) {
        const int wsc = Ch(srcRates, c), wdc = Ch(dstRates, c);
        // At full source alpha the rates apply as given. Below it, the source rate is scaled by
        // alpha and the destination weight moves toward 255 as alpha falls.
        const int ks = sa == 255 ? wsc : sa * wsc / 256;
        const int kd = sa == 255 ? wdc : 255 - sa * (255 - wdc) / 256;
        r[c] = std::min(255, Ch(s, c) * ks / 256 + Ch(d, c) * kd / 256);
      }
      r[3] = 0;
      return Pack(r);
  }
  // An op outside the enumeration leaves the destination pixel unchanged.
  return d;
}

Picture Blit(const Picture& dst, const Picture& src, uint32_t key, const Geometry& g, Op op, Key keyTest,
             bool mirror, bool mmx, uint32_t dstRates, uint32_t srcRates) {
  Picture out = dst;
  const RECT sr = g.hasSrcRect ? g.srcRect : RECT{0, 0, src.w, src.h};
  const long long sw = (long long)sr.right - sr.left, sh = (long long)sr.bottom - sr.top;
  // A source rectangle with negative width or height draws nothing.
  if (sw < 0 || sh < 0) return out;
  const bool unscaled = !g.hasSize || (g.size[0] == sw && g.size[1] == sh);
  const long long dw = unscaled ? sw : g.size[0], dh = unscaled ? sh : g.size[1];
  if (!unscaled) {
    // Stretching reads only a rectangle inside the source, and sizes are bounded.
    if (dw <= 0 || dh <= 0 || dw > (1LL << 29) || dh > (1LL << 29)) return out;
    // A stretch whose source rectangle leaves the plane or is empty draws nothing. The 1:1 path
    // instead skips, further down, each pixel that misses the source.
    if (sr.left < 0 || sr.top < 0 || sr.right > src.w || sr.bottom > src.h || sw <= 0 || sh <= 0) return out;
  }
  RECT c = g.hasClip ? g.clip : RECT{0, 0, dst.w, dst.h};
  // The clip is cut to the destination plane before the walk.
  c.left = std::max<LONG>(c.left, 0), c.top = std::max<LONG>(c.top, 0);
  c.right = std::min<LONG>(c.right, dst.w), c.bottom = std::min<LONG>(c.bottom, dst.h);
  for (int Y = c.top; Y < c.bottom; ++Y) {
    const long long j = Y - g.y;
    if (j < 0 || j >= dh) continue;
    // Under mirror, rows keep top-to-bottom order but use the mirror sampler; only columns count
    // back from the right edge.
    const long long sy = sr.top + (unscaled ? j : mirror ? SampleMirror(j, sh, dh) : SampleNormal(j, sh, dh));
    for (int X = c.left; X < c.right; ++X) {
      const long long i = X - g.x;
      if (i < 0 || i >= dw) continue;
      long long sx;
      if (!mirror)
        sx = sr.left + (unscaled ? i : SampleNormal(i, sw, dw));
      else
        sx = sr.right - 1 - (unscaled ? i : SampleMirror(i, sw, dw));
      if (sx < 0 || sx >= src.w || sy < 0 || sy >= src.h) continue;
      const uint32_t s = src.at(int(sx), int(sy));
      // Whole compares all 32 bits of the source pixel with the key; Colour compares only its low
      // 24 bits with it.
      if (keyTest == Key::Whole && s == key) continue;
      if (keyTest == Key::Colour && (s & 0xFFFFFF) == key) continue;
      out.at(X, Y) = ApplyOp(op, mmx, out.at(X, Y), s, dstRates, srcRates);
    }
  }
  return out;
}

Picture RandomPicture(std::mt19937& rng, int w, int h, uint32_t key) {
  Picture p;
  p.w = w, p.h = h;
  p.px.resize(size_t(w) * h);
  for (auto& v : p.px) {
    const uint32_t r = rng();
    // One pixel in eight is the key itself and one is its colour under a random alpha, so both key
    // tests meet matches and near misses. Case 2 builds a random colour whose top byte is chosen
    // by r, and the rest are fully random.
    switch (r % 8) {
      case 0: v = key; break;                                // the key itself
      case 1: v = (key & 0xFFFFFF) | (rng() & 0xFF000000u); break;  // key colour, other alpha
      case 2: v = (rng() & 0xFFFFFF) | (r & 1 ? 0xFF000000u : 0); break;  // alpha ends
      default: v = rng(); break;
    }
  }
  return p;
}

void Put(CDIBPlane& plane, const Picture& p) {
  DWORD* bits = plane.GetImpl()->GetBits();
  // Copies px.size() DWORDs, so the plane's bits must hold at least w*h pixels.
  std::copy(p.px.begin(), p.px.end(), bits);
}

Picture Get(CDIBPlane& plane) {
  Picture p;
  plane.GetImpl()->GetSize(&p.w, &p.h);
  const DWORD* bits = plane.GetImpl()->GetBits();
  // Reads w*h DWORDs from the start of the bits, taking the rows as contiguous.
  p.px.assign(bits, bits + size_t(p.w) * p.h);
  return p;
}

}  // namespace dibref
