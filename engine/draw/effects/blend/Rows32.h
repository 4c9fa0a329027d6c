// The vector forms (SSE2, AVX2) of the 32-bit rows of the blend, alpha, add/subtract and fade
// kernels. Each works four or eight pixels at a time over the leading whole groups of a row
// and returns how many pixels it did; the kernel's plain per-pixel form does the rest (and all
// of the row in the plain form). Every form gives the same bytes: every product divided by 255
// is the exact floor of the tables.
//
// "top" is what byte 3 of each written pixel becomes: 0 or 255, or -1 to keep it.
#pragma once

#include "engine/draw/PixelFormat.h"
#include "platform/win32types.h"

struct Rows32 {
  // Bytes 0-2: d + trunc(w * (s - d) / 255), a constant w of 0..255.
  int (*ratio)(BYTE* d, const BYTE* s, int n, int w, int top);
  // The same with each pixel's weight floor(source byte 3 * r / 255).
  int (*ratioAlpha)(BYTE* d, const BYTE* s, int n, int r, int top);
  // Both, leaving whole every destination pixel whose source pixel, masked by keyMask, equals
  // the key.
  int (*ratioKey)(BYTE* d, const BYTE* s, int n, int w, int top, DWORD key, DWORD keyMask);
  int (*ratioAlphaKey)(BYTE* d, const BYTE* s, int n, int r, int top, DWORD key, DWORD keyMask);
  // Bytes 0-2: d plus or minus floor(s * r / 255), saturating at 0 and 255; the alpha forms
  // scale that term again by the source's byte 3.
  int (*addRatio)(BYTE* d, const BYTE* s, int n, int r, int top);
  int (*subRatio)(BYTE* d, const BYTE* s, int n, int r, int top);
  int (*addRatioAlpha)(BYTE* d, const BYTE* s, int n, int r, int top);
  int (*subRatioAlpha)(BYTE* d, const BYTE* s, int n, int r, int top);
  // At full strength between two types without alpha: bytes 0-2 saturate, byte 3 is the plain
  // sum or difference modulo 256.
  int (*addFull)(BYTE* d, const BYTE* s, int n);
  int (*subFull)(BYTE* d, const BYTE* s, int n);
  // In place: bytes 0-2 become floor(p * level / 255).
  int (*fade)(BYTE* p, int n, int level, int top);
};

// The rows of the form in use, or null in the plain form.
const Rows32* GetRows32();
// The AVX2 rows, or null in a build without them.
const Rows32* GetRows32AVX2();

// Pairs whose pixels are both four bytes with a colour byte each in bytes 0-2.
template <int D, int S>
inline constexpr bool kRows32Pair =
    PixelFormat<D>::kLayout == PixelLayout::Bytes32 && PixelFormat<S>::kLayout == PixelLayout::Bytes32;

// The bits of a source pixel that its colour-key test compares.
template <int S>
inline constexpr DWORD kKeyMask32 = PixelFormat<S>::kKey == KeyWidth::K32 ? 0xFFFFFFFFu : 0x00FFFFFFu;

// Byte 3 after a blend: 255 in the alpha types, 0 in the others.
template <int D>
inline constexpr int kTopAfterBlend = PixelFormat<D>::kAlpha == PixelAlpha::A8 ? 255 : 0;
