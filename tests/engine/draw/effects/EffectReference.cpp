/*
 * Byte-level reference model for the blend effects, covering images of any surface type with row
 * padding and random fills with planted keys. It also has 16-bit widen, pack and level helpers,
 * and per-pixel ratio, two-ratio and alpha blends chosen by destination and source type. The
 * 16-bit paths work either on levels out of 15 or on channels widened to bytes, while the byte
 * paths weight with M, Lerp and Inv. Blt passes each destination and source pixel pair, plus the
 * source column and row, to a caller's pixel function in the order the stretch sampler yields
 * them.
 */
#include "EffectReference.h"

#include "tests/support/StretchSampler.h"

namespace fxref {

// Every type past 6, 10 to 13 included, takes 4 bytes.
int BytesOf(int type) {
  switch (type) {
    case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 3;
    default: return 4;
  }
}

Image MakeImage(int type, int w, int h, int padding) {
  Image im;
  im.Reset(type, BytesOf(type), w, h, padding);
  return im;
}

static bool Is16(int t) { return t == 3 || t == 4 || t == 10 || t == 11; }

// Keys for byte types keep byte 3 zero.
uint32_t RandomKey(int type, std::mt19937& rng) { return Is16(type) ? rng() & 0xFFFF : rng() & 0xFFFFFF; }

void FillRandom(Image& im, std::mt19937& rng, bool withKey, uint32_t key) {
  // Every byte, padding included, starts out random.
  for (auto& b : im.data) b = uint8_t(rng());
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      uint8_t* p = im.At(x, y);
      // Alpha is 0 two times in ten, full two times in ten, and random otherwise.
      const unsigned pick = rng() % 10;
      if (im.type == 10 || im.type == 11) {
        p[2] = pick < 2 ? 0 : pick < 4 ? 15 : uint8_t(rng() % 16);
      } else if (im.type == 12 || im.type == 13) {
        p[3] = pick < 2 ? 0 : pick < 4 ? 255 : uint8_t(rng());
      }
      if (!withKey) continue;
      const unsigned k = rng() % 10;
      // Three pixels in ten become the key, with byte 3 cleared for 7 and 8 so the 32-bit compare
      // matches; one in ten of 7 and 8 gets the key colour with a non-zero byte 3, which is not a
      // key.
      if (k < 3) {
        const int n = Is16(im.type) ? 2 : 3;
        for (int i = 0; i < n; ++i) p[i] = uint8_t(key >> (8 * i));
        if (im.type == 7 || im.type == 8) p[3] = 0;
      } else if (k == 3 && (im.type == 7 || im.type == 8)) {
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(key >> (8 * i));
        p[3] = uint8_t(1 + rng() % 255);
      }
    }
}

void Widen(bool is565, uint16_t w, int& r, int& g, int& b) {
  if (is565) {
    // Each field widens to a byte with zero low bits; for example, red 31 becomes 248.
    r = ((w >> 11) & 31) << 3;
    g = ((w >> 5) & 63) << 2;
    b = (w & 31) << 3;
  } else {
    r = ((w >> 10) & 31) << 3;
    g = ((w >> 5) & 31) << 3;
    b = (w & 31) << 3;
  }
}

uint16_t Pack(bool is565, int r, int g, int b) {
  // Values are cut to their low byte before narrowing, so 0x1FF packs as 255 and 256 as 0.
  r &= 255;
  g &= 255;
  b &= 255;
  if (is565) return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

uint16_t Level(bool is565, int l, uint16_t c) {
  if (is565) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Each field is multiplied by l / 15 and truncated: red 31 at l 8 gives 16, and l 15 keeps the
    // word.
    return uint16_t(((r * l / 15) << 11) | ((g * l / 15) << 5) | (b * l / 15));
  }
  const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return uint16_t(((r * l / 15) << 10) | ((g * l / 15) << 5) | (b * l / 15));
}

static uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
static void SetWord(uint8_t* p, uint16_t w) {
  p[0] = uint8_t(w);
  p[1] = uint8_t(w >> 8);
}
static bool Is565(int t) { return t == 3 || t == 10; }

bool IsKey(int st, const uint8_t* s, uint32_t key) {
  if (Is16(st)) return Word(s) == (key & 0xFFFF);
  const uint32_t c = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16);
  // Types 7 and 8 compare all four bytes; other byte types ignore byte 3.
  if (st == 7 || st == 8) return (c | (uint32_t(s[3]) << 24)) == key;
  return c == (key & 0xFFFFFF);
}

static void LerpBytes(uint8_t* d, const uint8_t* s, int w) {
  for (int k = 0; k < 3; ++k) d[k] = uint8_t(Lerp(d[k], s[k], w));
}

void RatioPixel(int dt, int st, uint8_t* d, const uint8_t* s, int r) {
  r &= 255;
  if (dt == st) {
    switch (dt) {
      case 3: case 4: {
        // Equal words are left as they are.
        if (Word(d) == Word(s)) return;
        // The ratio becomes a level from 0 to 15, and the destination keeps 15 - l.
        const int l = r >> 4;
        SetWord(d, uint16_t(Level(Is565(dt), 15 - l, Word(d)) + Level(Is565(dt), l, Word(s))));
        return;
      }
      case 10: case 11: {
        // The weight is the source alpha nibble scaled to 0..240 and then by the ratio.
        const int w = M(16 * s[2], r);
        int sr, sg, sb, dr, dg, db;
        Widen(Is565(dt), Word(s), sr, sg, sb);
        Widen(Is565(dt), Word(d), dr, dg, db);
        SetWord(d, Pack(Is565(dt), M(w, sr) + Inv(w, dr), M(w, sg) + Inv(w, dg), M(w, sb) + Inv(w, db)));
        return;
      }
      case 12: case 13:
        // Source alpha times the ratio weights the colour, and the result is opaque.
        LerpBytes(d, s, M(s[3], r));
        d[3] = 255;
        return;
      default:
        LerpBytes(d, s, r);
        // Byte 3 of types 7 and 8 is cleared.
        if (dt == 7 || dt == 8) d[3] = 0;
        return;
    }
  }
  if (dt == 3 || dt == 4) {
    // Mixed 16-bit destinations take their level from source alpha times the ratio.
    const int l = M(r, 16 * s[2]) >> 4;
    SetWord(d, uint16_t(Level(Is565(dt), 15 - l, Word(d)) + Level(Is565(dt), l, Word(s))));
    return;
  }
  // Byte destinations fed by an alpha source weight by that alpha times the ratio.
  LerpBytes(d, s, M(s[3], r));
  if (dt == 7 || dt == 8) d[3] = 0;
}

void TwoRatioPixel(int dt, int st, uint8_t* d, const uint8_t* s, int rs, int rd) {
  rs &= 255;
  rd &= 255;
  auto mixBytes = [&](int sw, int dw) {
    // The two weighted parts are summed rather than lerped, so the weights need not add to 255.
    for (int k = 0; k < 3; ++k) d[k] = uint8_t(M(sw, s[k]) + M(dw, d[k]));
  };
  if (dt == st) {
    switch (dt) {
      case 3: case 4:
        SetWord(d, uint16_t(Level(Is565(dt), rs >> 4, Word(s)) + Level(Is565(dt), rd >> 4, Word(d))));
        return;
      case 10: case 11: {
        const int sw = M(16 * s[2], rs), dw = M(16 * d[2], rd);
        int sr, sg, sb, dr, dg, db;
        Widen(Is565(dt), Word(s), sr, sg, sb);
        Widen(Is565(dt), Word(d), dr, dg, db);
        SetWord(d, Pack(Is565(dt), M(sw, sr) + M(dw, dr), M(sw, sg) + M(dw, dg), M(sw, sb) + M(dw, db)));
        return;
      }
      case 12: case 13:
        mixBytes(M(s[3], rs), M(d[3], rd));
        d[3] = 255;
        return;
      default:
        mixBytes(rs, rd);
        if (dt == 7 || dt == 8) d[3] = 0;
        return;
    }
  }
  if (dt == 3 || dt == 4) {
    // The destination has no alpha here, so it counts as full, 240.
    const int ls = M(rs, 16 * s[2]) >> 4, ld = M(rd, 240) >> 4;
    SetWord(d, uint16_t(Level(Is565(dt), ls, Word(s)) + Level(Is565(dt), ld, Word(d))));
    return;
  }
  // The destination weight is rd alone.
  mixBytes(M(s[3], rs), rd);
  if (dt == 7 || dt == 8) d[3] = 0;
}

void AlphaPixel(int dt, int st, uint8_t* d, const uint8_t* s) {
  if (dt == 3 || dt == 4) {
    const int a = s[2];
    SetWord(d, uint16_t(Level(Is565(dt), 15 - a, Word(d)) + Level(Is565(dt), a, Word(s))));
    return;
  }
  if (dt == 10 || dt == 11) {
    const int sa = 16 * s[2];
    // The destination's alpha counts only within the share the source leaves, 240 - sa.
    const int k = M(16 * d[2], 240 - sa);
    d[2] = uint8_t((sa + k) >> 4);
    // When both alphas are zero, the colour is left as is and the alpha is 0.
    if (sa + k == 0) return;
    // The weights are normalised by the combined alpha to levels out of 15.
    const int ls = 15 * sa / (sa + k), ld = 15 * k / (sa + k);
    SetWord(d, uint16_t(Level(Is565(dt), ls, Word(s)) + Level(Is565(dt), ld, Word(d))));
    return;
  }
  if (dt == 12 || dt == 13) {
    const int a = s[3];
    const int k = M(d[3], 255 - a);
    d[3] = uint8_t(a + k);
    if (a + k == 0) return;
    // The same rule over byte alphas, with weights normalised to 255.
    const int ws = 255 * a / (a + k), wd = 255 * k / (a + k);
    for (int i = 0; i < 3; ++i) d[i] = uint8_t(M(ws, s[i]) + M(wd, d[i]));
    return;
  }
  // Other destinations lerp by the source's byte 3, and types 7 and 8 then clear it.
  LerpBytes(d, s, s[3]);
  if (dt == 7 || dt == 8) d[3] = 0;
}

void Blt(Image& dst, const Image& src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip,
         const PixelFn& fn) {
  // The sampler yields destination X, Y and source col, row; fn also gets col and row for
  // position-dependent effects.
  ForEachBltSample(dst.width, dst.height, src.width, src.height, x, y, srcRect, dstSize, clip,
                   [&](int X, int Y, int col, int row) { fn(dst.At(X, Y), src.At(col, row), col, row); });
}

// Placements at 1:1, clipped, stretched up and down, and wholly outside the clip.
const std::vector<Geometry> kGeometries = {
    {"whole 1:1", 0, 0, false, {}, false, {}, false, {}},
    {"1:1 clipped left and bottom", -3, 7, false, {}, false, {}, false, {}},
    {"1:1 rect clipped right and top", 9, -4, true, {2, 1, 12, 10}, false, {}, false, {}},
    {"1:1 inside clip", 1, 1, false, {}, false, {}, true, {3, 2, 14, 9}},
    {"stretch up clipped", 1, 1, false, {}, true, {29, 23}, false, {}},
    {"stretch down with clip", -5, -2, true, {1, 1, 12, 11}, true, {6, 4}, true, {2, 1, 15, 13}},
    {"2 to 4", 4, 4, true, {3, 3, 5, 5}, true, {4, 4}, false, {}},
    {"4 to 2", 4, 4, true, {3, 3, 7, 7}, true, {2, 2}, false, {}},
    {"stretch odd row", 0, 0, true, {0, 0, 11, 1}, true, {22, 2}, false, {}},
    {"wholly outside the clip", 0, 0, false, {}, false, {}, true, {14, 0, 17, 3}},
};

}  // namespace fxref
