/*
 * Turns a DIB plane into a mosaic of n×n blocks and softens the seams between inner blocks. The
 * first pass fills each block with the colour of its top-left pixel and keeps that colour in a
 * table. The second pass blends each inner block with its right, lower and diagonal neighbours
 * along the two pixel rows and columns at their shared edges. A block or neighbour whose colour
 * equals the plane's colour key is not blended. A plane that is not a DIB is reported once and
 * answered with 1.
 */
#include "game/effects/CEffectBlockEdge.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "game/effects/ScreenEffectTarget.h"

#include <algorithm>
#include <vector>

int CEffectBlockEdge::OnDraw(CAbstractPlane* target, int level) {
  return BlockEdgeFilter(target, level, nullptr);
}

int BlockEdgeFilter(CAbstractPlane* target, int n, const RECT* rect) {
  // Answers -2 for a block size under 2, 2 when the clipped area or the block grid is too small,
  // and 0 when done.
  if (n < 2) return -2;
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib) {
    static bool reported = false;
    ScreenEffectTarget::ReportUnsupported("BlockEdgeFilter", &reported);
    return 1;
  }
  CDIBPlaneImpl* impl = dib->GetImpl();
  int pw = 0, ph = 0;
  impl->GetSize(&pw, &ph);
  RECT r = rect ? *rect : RECT{0, 0, pw, ph};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, pw);
  r.bottom = std::min<LONG>(r.bottom, ph);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A rectangle lying outside the plane clips to a zero or negative size and stops here.
  if (w <= 3 || h <= 3) return 2;
  // A block size from a scenario may be anything an int holds.
  const int cols = (int)(((long long)w + n - 1) / n), rows = (int)(((long long)h + n - 1) / n);
  if (cols <= 1 || rows <= 1) return 2;

  DWORD* bits = impl->GetBits();
  // The pitch is in bytes; dividing by 4 counts it in DWORD pixels.
  const long pitch = impl->GetPitch() / 4;
  auto at = [&](int x, int y) -> DWORD& { return bits[(long)y * pitch + x]; };

  // Mosaic, and the table of block colours.
  std::vector<DWORD> S((size_t)cols * (size_t)rows);
  for (int rr = 0; rr < rows; ++rr) {
    const int by = r.top + rr * n, ey = std::min<int>(by + n, r.bottom);
    for (int c = 0; c < cols; ++c) {
      const int bx = r.left + c * n, ex = std::min<int>(bx + n, r.right);
      // The top byte is dropped, so every mosaic pixel is written with it zero, and key
      // comparisons ignore it.
      const DWORD colour = at(bx, by) & 0xFFFFFFu;
      S[(size_t)rr * cols + c] = colour;
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) at(x, y) = colour;
    }
  }

  const DWORD key = impl->GetColorKey() & 0xFFFFFFu;
  // Only inner blocks: each has a full neighbour to the right and below, so every pixel
  // written lies inside the rectangle.
  for (int rr = 1; rr <= rows - 2; ++rr) {
    for (int c = 1; c <= cols - 2; ++c) {
      const DWORD B = S[(size_t)rr * cols + c];
      if (B == key) continue;
      const DWORD C = S[(size_t)rr * cols + c + 1];
      const DWORD D = S[(size_t)(rr + 1) * cols + c];
      const DWORD X = S[(size_t)(rr + 1) * cols + c + 1];
      const int bx = r.left + c * n, by = r.top + rr * n;
      if (C != key) {
        // Clearing each channel's low bit keeps the sum from carrying into the next channel:
        // 0x0000FF and 0x000001 become 0xFE and 0x00, giving 0x7F.
        const DWORD v = ((B & 0xFEFEFEu) + (C & 0xFEFEFEu)) >> 1;
        // Paints the seam two pixels wide, this block's last column and the neighbour's first,
        // from the second row down.
        for (int y = by + 1; y <= by + n - 1; ++y) at(bx + n - 1, y) = at(bx + n, y) = v;
      }
      if (D != key) {
        const DWORD v = ((B & 0xFEFEFEu) + (D & 0xFEFEFEu)) >> 1;
        for (int x = bx + 1; x <= bx + n - 1; ++x) at(x, by + n - 1) = at(x, by + n) = v;
      }
      if (X != key) {
        // Clearing two low bits lets four channels add without spoiling the one above: four 0xFF
        // become 0xFC each, sum 0x3F0, shifted to 0xFC.
        const DWORD v = ((B & 0xFCFCFCu) + (C & 0xFCFCFCu) + (D & 0xFCFCFCu) + (X & 0xFCFCFCu)) >> 2;
        // The 2×2 corner shared by four blocks takes the four-way average over the edge blends
        // written just before.
        at(bx + n - 1, by + n - 1) = at(bx + n, by + n - 1) = v;
        at(bx + n - 1, by + n) = at(bx + n, by + n) = v;
      }
    }
  }
  return 0;
}
