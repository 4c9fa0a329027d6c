// The byte transform of scrambled images (tag "TPK1"): the two halves of a byte are exchanged
// and the result is XORed with the key. A key whose halves are equal makes the transform its
// own inverse, so one function serves both directions.
#pragma once

#include "platform/win32types.h"

constexpr BYTE kScrambleKey = 0xAA;
static_assert(((kScrambleKey >> 4) | ((kScrambleKey & 0x0F) << 4)) == kScrambleKey,
              "the scramble key must read the same with its halves exchanged");

constexpr char kScrambleTag[4] = {'T', 'P', 'K', '1'};

constexpr BYTE ScrambleByte(BYTE b) { return (BYTE)(((b >> 4) | (b << 4)) ^ kScrambleKey); }
