// Lookup tables that keep multiplications and divisions out of the blend loops.
// Zero until built; indexed directly, row first.
#pragma once

#include "platform/win32types.h"

struct PALETTEENTRY;

extern BYTE MulTable[256][256];       // [a][b] = a * b / 255
extern BYTE InvMulTable[256][256];    // [a][b] = b * (255 - a) / 255
extern BYTE DiffMulTable[256][512];   // [a][255 + d] = low byte of trunc(a * d / 255), d -255..255
extern WORD Level565Table[16][65536]; // RGB565 colour with each channel scaled by l / 15
extern WORD Level555Table[16][65536]; // RGB555 likewise; bit 15 ignored and never set
extern BYTE Palette555Table[32768];   // nearest system palette index of every RGB555 colour

// Fills the first five tables; the screen calls it once when it is made.
void BuildBlendTables();

// Fills Palette555Table from the current system palette; left as it is when the display has
// no palette.
void BuildPalette555Table();

// Fills Palette555Table from n entries (n 1..256; nothing happens for n <= 0). Nearest is the
// least sum of absolute channel differences, the lowest index winning a tie.
void BuildPalette555TableFromEntries(const PALETTEENTRY* entries, int n);
