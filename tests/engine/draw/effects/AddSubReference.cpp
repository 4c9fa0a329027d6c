/*
 * Models the add and subtract blits pixel by pixel, plus fade and colour add, in plain integer
 * arithmetic on channel fields. Pixel first skips key pixels. It then builds a per-channel term
 * from the source, scaled by the ratio's low byte, by the source's alpha, or by both, depending on
 * the type pair. The term is added with a ceiling at the field's top or subtracted with a floor at
 * 0, and byte 3 is then set by destination type. Blt walks each destination pixel, keeps those
 * inside both the clip and the stretched rectangle, maps each back to a source pixel and passes
 * the pair to Pixel.
 */
#include "AddSubReference.h"

#include <algorithm>

namespace addsubref {
namespace {

// Channel layout of a pixel: shift and bit count of red, green, blue.
struct Field {
  int shift, bits;
};
struct Layout {
  Field c[3];
};

// Red, green and blue fields for 565 (types 3 and 10), 555 (types 4 and 11) and byte types.
Layout LayoutOf(int t) {
  switch (t) {
    case 3: case 10: return {{{11, 5}, {5, 6}, {0, 5}}};
    case 4: case 11: return {{{10, 5}, {5, 5}, {0, 5}}};
    // Byte channels: the order does not matter to any rule here.
    default: return {{{16, 8}, {8, 8}, {0, 8}}};
  }
}

bool Is16(int t) { return t == 3 || t == 4 || t == 10 || t == 11; }
unsigned Get(uint32_t v, Field f) { return (v >> f.shift) & ((1u << f.bits) - 1); }
// A truncating product over 255: Mul(128, 200) = 25600 / 255 = 100.
unsigned Mul(unsigned a, unsigned b) { return a * b / 255; }

// A channel of `bits` bits scaled by ratio r as the ratio blits do: widened to a byte with zero
// low bits, multiplied, cut back to its bits.
unsigned ScaleChannel(unsigned c, int bits, unsigned r) { return Mul(r, c << (8 - bits)) >> (8 - bits); }

}  // namespace

// 16-bit types ignore the upper word, so 10 and 11 match whatever their alpha; 7 and 8 also need
// byte 3 to match; other types ignore byte 3.
bool IsKey(int st, uint32_t s, uint32_t key) {
  if (Is16(st)) return (s & 0xFFFF) == (key & 0xFFFF);
  if (st == 7 || st == 8) return s == key;
  return (s & 0xFFFFFF) == (key & 0xFFFFFF);
}

uint32_t Pixel(const Family& f, int dt, int st, uint32_t d, uint32_t s, unsigned ratio, uint32_t key) {
  if (f.keyed && IsKey(st, s, key)) return d;
  // Only the low byte counts, so a ratio of 0x100 + 77 acts as 77.
  const unsigned r = ratio & 0xFF;
  const Layout L = LayoutOf(dt);
  unsigned term[3];
  unsigned term3 = 0;  // byte 3 of the term (32-bit opaque destinations)
  for (int k = 0; k < 3; ++k) {
    const Field fd = L.c[k];
    unsigned c = Get(s, fd);
    if (Is16(dt) && dt == st) {
      if (f.ratio) {
        // Type 3 uses a level of (r >> 5) * 2 and type 4 a level of r >> 4, both out of 15; at r =
        // 128 both levels are 8, so 31 becomes 248 / 15 = 16.
        if (dt == 3) c = c * ((r >> 5) * 2) / 15;
        else if (dt == 4) c = c * (r >> 4) / 15;
        else c = ScaleChannel(c, fd.bits, r);
      }
    } else if (Is16(dt)) {  // 3 <- 10, 4 <- 11
      // The source alpha is the nibble in byte 2; type 3 drops its low bit, so alpha 1 adds
      // nothing and alpha 15 weighs as 14.
      const unsigned a = (s >> 16) & 15;
      if (f.ratio) c = ScaleChannel(c, fd.bits, r);
      c = c * (dt == 3 ? (a & 14) : a) / 15;
    } else {
      if (f.ratio) c = Mul(r, c);
      // The source alpha scales the term only when 12 or 13 feeds a different type; 12 into 12
      // adds the raw colour.
      if ((st == 12 || st == 13) && dt != st) c = Mul(s >> 24, c);
    }
    term[k] = c;
  }
  // Only same-type 7 and 8 without a ratio carry source byte 3 into the result; every other case
  // adds a byte-3 term of 0.
  if ((dt == 7 || dt == 8) && dt == st && !f.ratio) term3 = s >> 24;

  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const Field fd = L.c[k];
    const int dc = int(Get(d, fd)), tc = int(term[k]), mx = (1 << fd.bits) - 1;
    // Example: a 5-bit 20 plus 15 stops at 31, and 10 minus 15 stops at 0.
    const int v = f.sub ? std::max(dc - tc, 0) : std::min(dc + tc, mx);
    out |= uint32_t(v) << fd.shift;
  }
  // Types 10 and 11 keep the destination's upper word and its alpha; 12 and 13 always come out
  // with alpha 0xFF.
  switch (dt) {
    case 10: case 11: return out | (d & 0xFFFF0000u);
    case 12: case 13: return out | 0xFF000000u;
    case 7: case 8: {
      // Subtracting 13 into 8 clears byte 3; in the other 7 and 8 cases byte 3 wraps modulo 256.
      if (f.sub && dt == 8 && st == 13) return out;
      const unsigned d3 = d >> 24;
      return out | (uint32_t((f.sub ? d3 - term3 : d3 + term3) & 0xFF) << 24);
    }
    default: return out;
  }
}

// Scales each channel by the level's low byte using the same-type ratio rule that Pixel uses; byte
// 3 of types 7 and 8 comes back zero.
uint32_t Fade(int type, uint32_t p, unsigned level) {
  const unsigned l = level & 0xFF;
  const Layout L = LayoutOf(type);
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const Field f = L.c[k];
    unsigned c = Get(p, f);
    if (type == 3) c = c * ((l >> 5) * 2) / 15;
    else if (type == 4) c = c * (l >> 4) / 15;
    else if (Is16(type)) c = ScaleChannel(c, f.bits, l);
    else c = Mul(l, c);
    out |= c << f.shift;
  }
  switch (type) {
    case 10: case 11: return out | (p & 0xFFFF0000u);
    case 12: case 13: return out | 0xFF000000u;
    default: return out;
  }
}

uint32_t Color(int type, uint32_t p, uint32_t colour, bool sub) {
  const unsigned R = colour & 0xFF, G = (colour >> 8) & 0xFF, B = (colour >> 16) & 0xFF;
  unsigned cv[3];  // red, green, blue of the colour in the plane's channel widths
  const Layout L = LayoutOf(type);
  int order[3] = {0, 1, 2};  // channel k of the layout holds red, green, blue
  // Types 6 and 8 hold red in byte 0, so layout field 0, shift 16, takes blue.
  if (type == 6 || type == 8) order[0] = 2, order[2] = 0;  // red in byte 0
  const unsigned rgb[3] = {R, G, B};
  // Each colour byte is narrowed by dropping low bits, so 255 becomes 31 in a 5-bit field and 63
  // in the 6-bit one.
  for (int k = 0; k < 3; ++k) cv[k] = rgb[order[k]] >> (8 - L.c[k].bits);
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const Field f = L.c[k];
    const int d = int(Get(p, f)), c = int(cv[k]), mx = (1 << f.bits) - 1;
    out |= uint32_t(sub ? std::max(d - c, 0) : std::min(d + c, mx)) << f.shift;
  }
  if (type == 7 || type == 8) {
    // For 7 and 8, the colour's top byte is added to or subtracted from byte 3, wrapping.
    const unsigned d3 = p >> 24, c3 = colour >> 24;
    out |= uint32_t((sub ? d3 - c3 : d3 + c3) & 0xFF) << 24;
  }
  return out;
}

void Blt(const Family& f, Picture& dst, const Picture& src, int x, int y, unsigned ratio, uint32_t key,
         const RECT* srcRect, const int* dstSize, const RECT* clip) {
  const RECT s = srcRect ? *srcRect : RECT{0, 0, src.w, src.h};
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  const int dw = dstSize ? dstSize[0] : sw, dh = dstSize ? dstSize[1] : sh;
  // An empty or negative source rectangle or size draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // This is the stretch's rounding bias: the remainder sw % dw, or 1 when the division is exact.
  // At 1:1 it gives col = i; for 13 columns stretched to 26 it gives (i * 13 + 12) / 26, so the
  // columns run 0, 0, 1, 1, and so on.
  const int rx = sw % dw > 0 ? sw % dw : 1;
  const int ry = sh % dh > 0 ? sh % dh : 1;
  for (int Y = 0; Y < dst.h; ++Y)
    for (int X = 0; X < dst.w; ++X) {
      // The clip is in destination coordinates, with right and bottom exclusive.
      if (clip && (X < clip->left || X >= clip->right || Y < clip->top || Y >= clip->bottom)) continue;
      const int i = X - x, j = Y - y;
      if (i < 0 || i >= dw || j < 0 || j >= dh) continue;
      const int col = s.left + (i * sw + rx - 1) / dw;
      const int row = s.top + (j * sh + ry - 1) / dh;
      // Samples that fall outside the source picture are skipped.
      if (col < 0 || col >= src.w || row < 0 || row >= src.h) continue;
      dst.At(X, Y) = Pixel(f, dst.type, src.type, dst.At(X, Y), src.At(col, row), ratio, key);
    }
}

}  // namespace addsubref
