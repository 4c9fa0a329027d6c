// Compile-time description of each surface type's pixel layout, and unaliased pixel
// loads and stores. Every blitter family is written once over these traits.
#pragma once

#include "engine/draw/SurfaceType.h"
#include "platform/win32types.h"

#include <bit>
#include <cstring>

// LoadPixel16 and LoadPixel32 copy bytes straight into native integers, so values match the byte
// positions in the traits only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "pixel values are read little-endian");

// Index8 is the palette byte. Word565 and Word555 are 16-bit colour words, which are also the low
// word of the 4-byte A4 types. Bytes24 and Bytes32 hold 8-bit channels at kRed, kGreen and kBlue.
enum class PixelLayout { Index8, Word565, Word555, Bytes24, Bytes32 };
enum class PixelAlpha { None, A4, A8 };
// How a colour-key test reads a source pixel.
enum class KeyWidth { K16, K24, K32 };

// Left undefined, so a type without a specialisation (0, 1, 9) fails to compile rather than
// getting a default layout.
template <int T>
struct PixelFormat;

template <PixelLayout L, PixelAlpha A, int Bytes, int R, int G, int B, KeyWidth K>
struct PixelFormatBase {
  static constexpr PixelLayout kLayout = L;
  static constexpr PixelAlpha kAlpha = A;
  static constexpr int kBytes = Bytes;
  // Byte positions of the 8-bit channels (24- and 32-bit layouts only).
  static constexpr int kRed = R, kGreen = G, kBlue = B;
  static constexpr KeyWidth kKey = K;
  // Also true for the A4 types, whose colour sits in the low 16 bits of their 4 bytes.
  static constexpr bool kWord = L == PixelLayout::Word565 || L == PixelLayout::Word555;
};

// clang-format off
template <> struct PixelFormat<eSurface_Palette8>  : PixelFormatBase<PixelLayout::Index8,  PixelAlpha::None, 1, 0, 0, 0, KeyWidth::K16> {};
// Word layouts have no byte-positioned channels; their kRed, kGreen and kBlue are 0 and are not
// read.
template <> struct PixelFormat<eSurface_RGB565>    : PixelFormatBase<PixelLayout::Word565, PixelAlpha::None, 2, 0, 0, 0, KeyWidth::K16> {};
template <> struct PixelFormat<eSurface_RGB555>    : PixelFormatBase<PixelLayout::Word555, PixelAlpha::None, 2, 0, 0, 0, KeyWidth::K16> {};
// RGB888 stores B, G, R in memory, so blue is byte 0 and red byte 2; BGR888 reverses them.
template <> struct PixelFormat<eSurface_RGB888>    : PixelFormatBase<PixelLayout::Bytes24, PixelAlpha::None, 3, 2, 1, 0, KeyWidth::K24> {};
template <> struct PixelFormat<eSurface_BGR888>    : PixelFormatBase<PixelLayout::Bytes24, PixelAlpha::None, 3, 0, 1, 2, KeyWidth::K24> {};
template <> struct PixelFormat<eSurface_XRGB8888>  : PixelFormatBase<PixelLayout::Bytes32, PixelAlpha::None, 4, 2, 1, 0, KeyWidth::K32> {};
template <> struct PixelFormat<eSurface_XBGR8888>  : PixelFormatBase<PixelLayout::Bytes32, PixelAlpha::None, 4, 0, 1, 2, KeyWidth::K32> {};
// The A4 types are 4 bytes wide but key on the 16-bit colour word only.
template <> struct PixelFormat<eSurface_RGB565A4>  : PixelFormatBase<PixelLayout::Word565, PixelAlpha::A4,   4, 0, 0, 0, KeyWidth::K16> {};
template <> struct PixelFormat<eSurface_RGB555A4>  : PixelFormatBase<PixelLayout::Word555, PixelAlpha::A4,   4, 0, 0, 0, KeyWidth::K16> {};
// Alpha 32-bit types key on 24 bits, so their alpha byte never affects a key match. XRGB8888 and
// XBGR8888 key on all 32 bits.
template <> struct PixelFormat<eSurface_ARGB8888>  : PixelFormatBase<PixelLayout::Bytes32, PixelAlpha::A8,   4, 2, 1, 0, KeyWidth::K24> {};
template <> struct PixelFormat<eSurface_ABGR8888>  : PixelFormatBase<PixelLayout::Bytes32, PixelAlpha::A8,   4, 0, 1, 2, KeyWidth::K24> {};
// clang-format on

inline WORD LoadPixel16(const BYTE* p) {
  WORD v;
  // memcpy reads at any alignment without breaking aliasing rules.
  std::memcpy(&v, p, 2);
  return v;
}
// Assembled byte by byte into the low three bytes with the top byte 0: bytes 01 02 03 give
// 0x00030201.
inline DWORD LoadPixel24(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16); }
inline DWORD LoadPixel32(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel16(BYTE* p, WORD v) { std::memcpy(p, &v, 2); }
// Writes exactly three bytes, so the next pixel is untouched; the top byte of v is dropped.
inline void StorePixel24(BYTE* p, DWORD v) {
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
}
inline void StorePixel32Value(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }
