// In-place effects of the 32-bit plane (blur, mosaic, negation, fade) and its alpha-channel
// operations; one form for every implementation class.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/ClipRectToPlane.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// Tables shared by all planes, rebuilt only when their level changes.
uint32_t s_FadeTable[256];
// Starts at -1, outside the clamped range 0..256, so the first FadeBlt always builds s_FadeTable.
int s_FadeLevel = -1;
uint32_t s_FadeAlphaTable[256];
// The built flag forces the first build even when the first level asked for equals the starting
// level of 0.
bool s_FadeAlphaBuilt = false;
int s_FadeAlphaLevel = 0;
uint32_t s_BltFadeAlphaTable[256];
bool s_BltFadeAlphaBuilt = false;
int s_BltFadeAlphaLevel = 0;
// Filled anew on every RuleAlphaBlt call, so it carries no cache flag.
uint32_t s_RuleTable[256];

// Puts (i * level) >> 8 in the alpha byte and zero elsewhere; e.g. i = 255, level = 128: 32640 *
// 65536 masked gives 0x7F000000, alpha 127.
void BuildAlphaTable(uint32_t* table, int level) {
  for (uint32_t i = 0; i < 256; ++i) table[i] = (i * uint32_t(level) * 65536u) & 0xFF000000u;
}

// Visits the rectangle row by row, left to right, handing each pixel by reference with its x and
// y; the rectangle must already be clipped to the plane.
template <class F>
void ForEachPixel(DWORD* const* lines, const RECT& a, F f) {
  for (int y = a.top; y < a.bottom; ++y) {
    DWORD* row = lines[uint32_t(y)];
    for (int x = a.left; x < a.right; ++x) f(row[x], x, y);
  }
}

}  // namespace

int CDIBPlaneImpl::FlushBlt(const RECT* rc) {
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  // XOR flips red, green and blue but keeps alpha, so a second call on the same rectangle restores
  // the pixels.
  ForEachPixel(m_Lines.get(), a, [](DWORD& p, int, int) { p ^= 0x00FFFFFFu; });
  return 0;
}

int CDIBPlaneImpl::FadeBlt(int level, const RECT* rc) {
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  // Beyond 0..256 the entries would leave their byte and carry into the next channel.
  level = std::clamp(level, 0, 256);
  if (level != s_FadeLevel) {
    uint32_t sum = 0;
    // A running sum gives entry i = i * level >> 8 without a multiply; level 128 maps 255 to 32640
    // >> 8 = 127.
    for (int i = 0; i < 256; ++i, sum += uint32_t(level)) s_FadeTable[i] = sum >> 8;
    s_FadeLevel = level;
  }
  ForEachPixel(m_Lines.get(), a, [](DWORD& p, int, int) {
    // Only the three colour channels are rebuilt, so every faded pixel's alpha byte ends up zero.
    p = (s_FadeTable[(p >> 16) & 0xFF] << 16) + (s_FadeTable[(p >> 8) & 0xFF] << 8) + s_FadeTable[p & 0xFF];
  });
  return 0;
}

int CDIBPlaneImpl::MosaicBlt(int blockSize, const RECT* rc) {
  // A negative block size would walk backwards forever; it is refused like 0.
  if (blockSize <= 0) return -2;
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  // Blocks at the right and bottom edges are cut short; a 10-pixel-wide area with blocks of 4
  // gives widths 4, 4 and 2, each filled with its top-left pixel.
  for (int by = a.top; by < a.bottom; by += std::min(blockSize, a.bottom - by)) {
    const int ey = by + std::min(blockSize, a.bottom - by);
    for (int bx = a.left; bx < a.right; bx += std::min(blockSize, a.right - bx)) {
      const int ex = bx + std::min(blockSize, a.right - bx);
      const DWORD v = m_Lines[uint32_t(by)][bx];
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) m_Lines[uint32_t(y)][x] = v;
    }
  }
  return 0;
}

int CDIBPlaneImpl::BlurBlt(const RECT* rc) {
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  // Returns 1 when there is nothing to draw or no buffer, and 2 for areas under 4 x 4.
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 1;
  const int w = a.right - a.left, h = a.bottom - a.top;
  if (w < 4 || h < 4) return 2;
  std::unique_ptr<DWORD[]> buf(new (std::nothrow) DWORD[size_t(w)]);
  if (!buf) return 1;
  // buf starts as a copy of the top row, so the first delayed write puts that row back unchanged.
  std::copy(m_Lines[uint32_t(a.top)] + a.left, m_Lines[uint32_t(a.top)] + a.right, buf.get());
  // Masking off each colour's low three bits keeps a channel's eight weighted shares under 2048,
  // below the next channel's first kept bit; all 248s sum to 1984 and shift back to 248.
  constexpr DWORD M1 = 0xFFF8F8F8u, M2 = 0x7FF8F8F8u, M4 = 0x3FF8F8F8u;
  for (int i = a.top + 1; i < a.bottom - 1; ++i) {
    DWORD* up = m_Lines[uint32_t(i - 1)] + a.left;
    const DWORD* row = m_Lines[uint32_t(i)] + a.left;
    const DWORD* down = m_Lines[uint32_t(i + 1)] + a.left;
    for (int j = 0; j < w; ++j) {
      // Row i - 1 gets its new value one row late, after its old one has been read.
      const DWORD u = up[j];
      up[j] = buf[j];
      // Weights: up 1, down 1, centre 4, left and right 1 each, 8 in all; at either end the
      // missing neighbour is replaced by doubling the present one.
      DWORD sum = (u & M1) + (down[j] & M1) + (row[j] & M4) * 4;
      if (j == 0)
        sum += (row[1] & M2) * 2;
      else if (j == w - 1)
        sum += (row[j - 1] & M2) * 2;
      else
        sum += (row[j - 1] & M1) + (row[j + 1] & M1);
      // Held in buf until the next row's pass, since row i is still read as the upper neighbour of
      // row i + 1.
      buf[j] = sum >> 3;
    }
  }
  // The last blurred row also becomes the bottom row.
  std::copy(buf.get(), buf.get() + w, m_Lines[uint32_t(a.bottom - 2)] + a.left);
  // Rows a.top and a.bottom - 1 are never blurred themselves: the top keeps its value and the
  // bottom copies its neighbour.
  std::copy(buf.get(), buf.get() + w, m_Lines[uint32_t(a.bottom - 1)] + a.left);
  return 0;
}

int CDIBPlaneImpl::FadeAlpha(int level, const RECT* rc) {
  // Level 256 leaves every alpha as it is, so the work is skipped.
  if (level == 256) return 0;
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  if (!s_FadeAlphaBuilt || level != s_FadeAlphaLevel) {
    BuildAlphaTable(s_FadeAlphaTable, level);
    s_FadeAlphaBuilt = true, s_FadeAlphaLevel = level;
  }
  // Colour bits are kept; only alpha is replaced by alpha * level >> 8 from the table.
  ForEachPixel(m_Lines.get(), a, [](DWORD& p, int, int) { p = (p & 0x00FFFFFFu) + s_FadeAlphaTable[p >> 24]; });
  return 0;
}

int CDIBPlaneImpl::BltFadeAlpha(CDIBPlane* src, int level, const RECT* rc) {
  CDIBPlaneImpl* s = src ? src->GetImpl() : nullptr;
  // The planes must match in right and bottom edges, else 1; the table is built even when the clip
  // later proves empty.
  if (!s || s->m_rcRect.right != m_rcRect.right || s->m_rcRect.bottom != m_rcRect.bottom) return 1;
  if (!s_BltFadeAlphaBuilt || level != s_BltFadeAlphaLevel) {
    BuildAlphaTable(s_BltFadeAlphaTable, level);
    s_BltFadeAlphaBuilt = true, s_BltFadeAlphaLevel = level;
  }
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || !s->m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  DWORD* const* sl = s->m_Lines.get();
  ForEachPixel(m_Lines.get(), a, [sl](DWORD& p, int x, int y) {
    const DWORD v = sl[uint32_t(y)][x];
    // Copies the source colour and scales the source alpha; the destination's own pixel is
    // overwritten entirely.
    p = (v & 0x00FFFFFFu) + s_BltFadeAlphaTable[v >> 24];
  });
  return 0;
}

int CDIBPlaneImpl::RuleAlphaBlt(CDIBPlane* src, int len, int end, int a, int b, const RECT* rc) {
  CDIBPlaneImpl* s = src ? src->GetImpl() : nullptr;
  if (!s || s->m_rcRect.right != m_rcRect.right || s->m_rcRect.bottom != m_rcRect.bottom) return 1;
  // The ramp from a to b between len and end, in the top byte (64-bit: any len and end).
  if (len >= 0)
    for (int i = 0; i <= std::min(len, 255); ++i) s_RuleTable[i] = uint32_t(a) << 24;
  const int64_t span = int64_t(end) - len;
  int64_t e = 1;
  // e counts from 1, so len = 100, end = 104, a = 0, b = 255 gives span 4 and entries 63, 127,
  // 191; entry 104 then gets b.
  for (int64_t i = std::max<int64_t>(int64_t(len) + 1, 0); i < end && i <= 255; ++i, ++e)
    s_RuleTable[i] = uint32_t(int64_t(a) + (int64_t(b) - a) * e / span) << 24;
  // A negative end gives every entry b; an end at or below len leaves no ramp.
  if (end < 0)
    for (auto& v : s_RuleTable) v = uint32_t(b) << 24;
  else
    for (int i = end; i < 256; ++i) s_RuleTable[i] = uint32_t(b) << 24;
  RECT area;
  ClipRectToPlane(&m_rcRect, &area, rc);
  if (!m_lpPixels || !s->m_lpPixels || IsRectEmptyOrInverted(area)) return 0;
  DWORD* const* sl = s->m_Lines.get();
  ForEachPixel(m_Lines.get(), area,
               [sl](DWORD& p, int x, int y) { p = (p & 0x00FFFFFFu) + s_RuleTable[sl[uint32_t(y)][x] & 0xFF]; });
  return 0;
}

int CDIBPlaneImpl::InvertAlpha(const RECT* rc) {
  RECT a;
  ClipRectToPlane(&m_rcRect, &a, rc);
  if (!m_lpPixels || IsRectEmptyOrInverted(a)) return 0;
  // Flips only the alpha byte.
  ForEachPixel(m_Lines.get(), a, [](DWORD& p, int, int) { p ^= 0xFF000000u; });
  return 0;
}
