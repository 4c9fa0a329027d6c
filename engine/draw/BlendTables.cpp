/*
 * Fills the global lookup tables that blending code reads: per-alpha multiply tables for bytes, a
 * signed-difference multiply, a per-level darkening of every RGB565 and RGB555 word, and a map
 * from each 15-bit colour to its nearest palette index. BuildBlendTables has to run before any of
 * them are read, so the benchmarks call it while setting up. The palette map is built either from
 * given entries or from the system palette read through GDI.
 */
#include "engine/draw/BlendTables.h"

#include "platform/gdi.h"

#include <cstdlib>

BYTE MulTable[256][256];
BYTE InvMulTable[256][256];
// Indexed as [a][255 + d] for a difference d from -255 to 255. A negative d stores the byte of
// -(a*|d|/255): a=255, d=-1 gives MulTable[255][1]=1, stored as 255.
BYTE DiffMulTable[256][512];
WORD Level565Table[16][65536];
WORD Level555Table[16][65536];
BYTE Palette555Table[32768];

void BuildBlendTables() {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      MulTable[a][b] = BYTE(a * b / 255);
      InvMulTable[a][b] = BYTE(b * (255 - a) / 255);
      DiffMulTable[a][255 + b] = BYTE(a * b / 255);
    }
    for (int i = 1; i < 256; ++i) DiffMulTable[a][255 - i] = BYTE(-int(MulTable[a][i]));
    // The last column, d=256, is set to zero.
    DiffMulTable[a][511] = 0;
  }
  for (int l = 0; l < 16; ++l) {
    for (int r = 0; r < 32; ++r)
      for (int g = 0; g < 64; ++g)
        for (int b = 0; b < 32; ++b)
          Level565Table[l][(r << 11) + (g << 5) + b] =
              WORD(((r * l / 15) << 11) + ((g * l / 15) << 5) + (b * l / 15));
    for (int r = 0; r < 32; ++r)
      for (int g = 0; g < 32; ++g)
        for (int b = 0; b < 32; ++b) {
          const WORD v = WORD(((r * l / 15) << 10) + ((g * l / 15) << 5) + (b * l / 15));
          Level555Table[l][(r << 10) + (g << 5) + b] = v;
          // The upper half repeats the lower, so a word with bit 15 set darkens the same as
          // without it.
          Level555Table[l][32768 + (r << 10) + (g << 5) + b] = v;
        }
  }
}

void BuildPalette555TableFromEntries(const PALETTEENTRY* pe, int n) {
  if (!pe || n <= 0) return;
  if (n > 256) n = 256;
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < 32; ++g)
      for (int b = 0; b < 32; ++b) {
        int best = 0;
        int bestDist = 1 << 30;
        for (int j = 0; j < n; ++j) {
          // Distance is the sum of channel differences, with each 5-bit channel scaled by 8. The
          // strict < below keeps the lowest index when entries tie.
          const int d = std::abs(8 * r - pe[j].peRed) + std::abs(8 * g - pe[j].peGreen) + std::abs(8 * b - pe[j].peBlue);
          if (d < bestDist) {
            bestDist = d;
            best = j;
          }
        }
        Palette555Table[(r << 10) + (g << 5) + b] = BYTE(best);
      }
}

void BuildPalette555Table() {
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  PALETTEENTRY pe[256] = {};
  // If this returns 0, the callee returns at once and Palette555Table keeps its old contents.
  const UINT n = GetSystemPaletteEntries(dc, 0, 256, pe);
  ReleaseDC(nullptr, dc);
  BuildPalette555TableFromEntries(pe, int(n));
}
