/*
 * Implements the reference model that the blit tests compare against. Read splits a pixel of a
 * numbered type into 8-bit channels plus an optional 4- or 8-bit alpha. ConvertPixel rebuilds the
 * destination pixel from those channels, or copies bytes straight across when the two types match.
 * IsKey compares raw source bytes with a key, and Blt visits each destination and source sample
 * pair that ForEachBltSample yields, skipping keyed pixels and converting the rest. The palette
 * given to SetPalette is held at file scope and is read only when the destination is type 2.
 */
#include "BltReference.h"

#include "tests/support/StretchSampler.h"

#include <algorithm>
#include <cstdlib>

namespace bltref {

namespace {

// Shared by every call. While it is empty, Nearest returns 0 for every pixel.
std::vector<PALETTEENTRY> g_palette;

// Channels of a pixel with their natural widths, read by division and remainder.
struct Channels {
  int r8, g8, b8;    // widened to 8 bits with zero low bits
  int word;          // the 16-bit colour word (16-bit layouts), else -1
  int a4 = -1;       // alpha of the 16-bit alpha types
  int a8 = -1;       // alpha of the 32-bit alpha types
};

bool Is565(int t) { return t == 3 || t == 10; }
bool Is555(int t) { return t == 4 || t == 11; }
bool IsBGR(int t) { return t == 5 || t == 7 || t == 12; }  // memory order blue, green, red

int Word(const uint8_t* p) { return p[0] + 256 * p[1]; }

Channels Read(int type, const uint8_t* p) {
  Channels c{};
  // Channels{} would leave word at 0, which looks like a real colour word, so -1 marks sources
  // that are not 16-bit.
  c.word = -1;
  // Example: 565 word 0xF81F (63519) gives r8 = 31*8 = 248, g8 = (1984 % 64)*4 = 0 and b8 = 31*8 =
  // 248.
  if (Is565(type)) {
    const int w = Word(p);
    c.word = w;
    c.r8 = (w / 2048) * 8;
    c.g8 = ((w / 32) % 64) * 4;
    c.b8 = (w % 32) * 8;
    // The 16-bit alpha types keep their alpha as the whole third byte after the word.
    if (type == 10) c.a4 = p[2];
  } else if (Is555(type)) {
    const int w = Word(p);
    c.word = w;
    c.r8 = ((w / 1024) % 32) * 8;
    c.g8 = ((w / 32) % 32) * 8;
    c.b8 = (w % 32) * 8;
    if (type == 11) c.a4 = p[2];
  } else if (IsBGR(type)) {
    c.b8 = p[0], c.g8 = p[1], c.r8 = p[2];
    // BGR layouts put blue at byte 0, and type 12 keeps its 8-bit alpha in byte 3.
    if (type == 12) c.a8 = p[3];
  } else {
    c.r8 = p[0], c.g8 = p[1], c.b8 = p[2];
    if (type == 13) c.a8 = p[3];
  }
  return c;
}

void PutWord(uint8_t* d, int w) {
  d[0] = uint8_t(w % 256);
  d[1] = uint8_t(w / 256);
}

// The low bits are dropped. For r8 255, g8 128, b8 64: 31*2048 + 32*32 + 8 = 0xFC08, which is
// stored as bytes 08 FC.
int Make565(int r8, int g8, int b8) { return (r8 / 8) * 2048 + (g8 / 4) * 32 + b8 / 8; }
int Make555(int r8, int g8, int b8) { return (r8 / 8) * 1024 + (g8 / 8) * 32 + b8 / 8; }

// Reads w as 555 fields, scales each field by 8 and takes the city-block distance to every entry.
// Because the comparison is strict, ties keep the lower index.
int Nearest(int w) {
  const int r = (w / 1024) % 32, g = (w / 32) % 32, b = w % 32;
  int best = 0, bestD = 1 << 30;
  for (size_t j = 0; j < g_palette.size(); ++j) {
    const int d = std::abs(8 * r - g_palette[j].peRed) + std::abs(8 * g - g_palette[j].peGreen) +
                  std::abs(8 * b - g_palette[j].peBlue);
    if (d < bestD) bestD = d, best = int(j);
  }
  return best;
}

}  // namespace

// Unknown types give 0 bytes per pixel.
int BytesOf(int type) {
  switch (type) {
    case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 3;
    case 7: case 8: case 10: case 11: case 12: case 13: return 4;
    default: return 0;
  }
}

Image MakeImage(int type, int w, int h, int padding) {
  Image im;
  im.Reset(type, BytesOf(type), w, h, padding);
  return im;
}

void SetPalette(const std::vector<PALETTEENTRY>& palette) { g_palette = palette; }

void ConvertPixel(int dt, int st, const uint8_t* s, uint8_t* d) {
  const Channels c = Read(st, s);
  if (dt == st) {  // same type: the pixel moves unchanged (16-bit alpha types: not byte 3)
    // For types 10 and 11 only the word and the alpha byte are copied, so byte 3 of the
    // destination keeps its old value.
    const int n = (dt == 10 || dt == 11) ? 3 : BytesOf(dt);
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return;
  }
  switch (dt) {
    case 2:
      // Only the low 15 bits of the word go to the palette search.
      d[0] = uint8_t(Nearest(c.word % 32768));
      return;
    case 3:
    case 10: {
      int w;
      if (Is565(st)) w = c.word;
      else if (Is555(st)) w = ((c.word / 1024) % 32) * 2048 + (((c.word / 32) % 32) * 2) * 32 + c.word % 32;
      else w = Make565(c.r8, c.g8, c.b8);
      PutWord(d, w);
      if (dt == 10) {
        // A 16-bit alpha keeps its low 4 bits and a 32-bit alpha keeps its top 4 bits (128 becomes
        // 8). A source with no alpha gives 15.
        if (c.a4 >= 0) d[2] = uint8_t(c.a4 % 16);
        else if (c.a8 >= 0) d[2] = uint8_t(c.a8 / 16);
        else d[2] = 15;
      }
      return;
    }
    case 4:
    case 11: {
      int w;
      // The 6-bit green is halved to 5 bits, and red and blue keep their fields.
      if (Is565(st)) w = (c.word / 2048) * 1024 + (((c.word / 32) % 64) / 2) * 32 + c.word % 32;
      else if (st == 11 && dt == 4) w = c.word % 32768;
      else if (Is555(st)) w = c.word;
      else w = Make555(c.r8, c.g8, c.b8);
      PutWord(d, w);
      if (dt == 11) {
        if (c.a4 >= 0) d[2] = uint8_t(c.a4 % 16);
        else if (c.a8 >= 0) d[2] = uint8_t(c.a8 / 16);
        else d[2] = 15;
      }
      return;
    }
    default:
      break;
  }
  // 24- and 32-bit destinations
  if (IsBGR(dt)) d[0] = uint8_t(c.b8), d[1] = uint8_t(c.g8), d[2] = uint8_t(c.r8);
  else d[0] = uint8_t(c.r8), d[1] = uint8_t(c.g8), d[2] = uint8_t(c.b8);
  // The opaque 32-bit types always get 0 in byte 3.
  if (dt == 7 || dt == 8) d[3] = 0;
  if (dt == 12 || dt == 13) {
    if (c.a8 >= 0) d[3] = uint8_t(c.a8);
    else if (c.a4 >= 0) d[3] = uint8_t((c.a4 * 16) % 256);
    else d[3] = 255;
  }
}

bool IsKey(int st, const uint8_t* s, uint32_t key) {
  // The 16-bit types compare only the low 16 bits of the key. The opaque 32-bit types compare all
  // four bytes, and every other type compares the low 24 bits, ignoring any fourth byte.
  if (st == 3 || st == 4 || st == 10 || st == 11) return uint32_t(Word(s)) == key % 65536;
  if (st == 7 || st == 8) return uint32_t(s[0] + 256 * s[1] + 65536 * s[2]) + 16777216u * s[3] == key;
  return uint32_t(s[0] + 256 * s[1] + 65536 * s[2]) == key % 16777216;
}

void Blt(Image& dst, const Image& src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip,
         bool keyed, uint32_t key) {
  // Which source column and row feed each destination pixel, and which pixels are clipped away, is
  // decided entirely by ForEachBltSample. This function only skips and converts.
  ForEachBltSample(dst.width, dst.height, src.width, src.height, x, y, srcRect, dstSize, clip,
                   [&](int X, int Y, int col, int row) {
                     const uint8_t* sp = src.At(col, row);
                     if (keyed && IsKey(src.type, sp, key)) return;
                     ConvertPixel(dst.type, src.type, sp, dst.At(X, Y));
                   });
}

}  // namespace bltref
