// The one clip-and-stretch rule that every two-plane blitter walks by.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

// Filled by ClipBlt. The eight stepping terms are written only for a stretched blit
// (bUnscaled 0); they are the per-axis DDA terms of the walk below.
struct ClipRecord {
  BYTE bUnscaled;  // 1 for a 1:1 blit, 0 for a stretched one
  RECT rcSrc;      // clipped source; a stretch moves only its left and top
  RECT rcDst;      // clipped destination
  RECT rcClip;     // effective clip (given clip, or the destination, cut to the destination)
  LONG nErrX;      // horizontal error every row starts from
  LONG nRemX;      // source width - nStepX * destination width
  LONG nDenX;      // requested destination width
  LONG nStepX;     // whole source pixels per destination pixel
  LONG nErrY;
  LONG nRemY;
  LONG nDenY;
  LONG nStepY;
};

// Clips a blit of pSrcRect (null: the whole source) of pSrc to (x, y) of pDst, stretched
// to pDstSize (null: 1:1; two ints, width then height), inside pClip (null: the whole
// destination). Returns 0 with pOut filled when something is left to draw, 1 otherwise.
//
// A stretched blit walks the source like this (every stretched loop does exactly this):
//   line = rcSrc.top, errY = nErrY
//   per destination line: errY += nRemY; carry = errY >= 0; if carry, line += 1
//     col = rcSrc.left, errX = nErrX
//     per destination pixel: errX += nRemX; c = errX >= 0; if c, col += 1
//       draw source (col, line); col += nStepX; if c, errX -= nDenX
//     line += nStepY; if carry, errY -= nDenY
//
// A source rectangle reaching outside the source plane is cut to the plane (the blit then
// shows only the pixels that exist, at the places they would have had), so no walk ever
// reads outside the source.
int ClipBlt(const SurfaceInfo* pDst, const SurfaceInfo* pSrc, int x, int y, ClipRecord* pOut,
            const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);
