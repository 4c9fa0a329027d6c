#pragma once

#include "platform/win32types.h"

// The plain-integer form of the blitters' sampling rule, shared by the test reference models:
// calls fn(X, Y, col, row) for every destination pixel (X, Y) of a dstW x dstH plane that a blit
// of the source rectangle (whole srcW x srcH source when null) to (x, y), stretched to dstSize
// (1:1 when null) and cut by clip, takes from source pixel (col, row).
template <typename Fn>
void ForEachBltSample(int dstW, int dstH, int srcW, int srcH, int x, int y, const RECT* srcRect,
                      const int* dstSize, const RECT* clip, Fn&& fn) {
  const RECT s = srcRect ? *srcRect : RECT{0, 0, srcW, srcH};
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  const int dw = dstSize ? dstSize[0] : sw, dh = dstSize ? dstSize[1] : sh;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const int rx = sw % dw > 0 ? sw % dw : 1;
  const int ry = sh % dh > 0 ? sh % dh : 1;
  for (int Y = 0; Y < dstH; ++Y)
    for (int X = 0; X < dstW; ++X) {
      if (clip && (X < clip->left || X >= clip->right || Y < clip->top || Y >= clip->bottom)) continue;
      const int i = X - x, j = Y - y;
      if (i < 0 || i >= dw || j < 0 || j >= dh) continue;
      const int col = s.left + (sw == dw ? i : (i * sw + rx - 1) / dw);
      const int row = s.top + (sh == dh ? j : (j * sh + ry - 1) / dh);
      if (col < 0 || col >= srcW || row < 0 || row >= srcH) continue;
      fn(X, Y, col, row);
    }
}
