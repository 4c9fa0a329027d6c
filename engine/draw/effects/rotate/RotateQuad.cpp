#include "engine/draw/effects/rotate/RotateQuad.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/rotate/PolygonScanLoop.h"
#include "engine/foundation/CCosTable.h"

#include <algorithm>
#include <cstdint>

bool MakeRotateQuad(CFastPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom, int anchor,
                    RotateQuad& q) {
  static CCosTable s_cos;  // filled before first use
  (void)s_cos;

  RECT r;
  if (srcRect) {
    // A rectangle from sprite data may reach past the plane; the polygon must not read there.
    const RECT& whole = src->GetSurfaceInfo()->rcRect;
    r.left = std::max(srcRect->left, whole.left);
    r.top = std::max(srcRect->top, whole.top);
    r.right = std::min(srcRect->right, whole.right);
    r.bottom = std::min(srcRect->bottom, whole.bottom);
    if (r.left >= r.right || r.top >= r.bottom) return false;
  } else {
    int w = 0, h = 0;
    src->GetSize(&w, &h);
    r = {0, 0, w, h};
  }
  if (zoom == 0) return false;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int W = MulDiv(w, zoom, 0x10000);
  const int H = MulDiv(h, zoom, 0x10000);
  if (W == 0 || H == 0) return false;

  // In 64 bits: a huge zoom must not overflow; corners that far out are then refused by the
  // rasteriser instead of wrapping into view.
  const int64_t X = x, Y = y;
  int64_t px, py;
  switch (unsigned(anchor)) {
    case eRotateAnchor_TopLeft: px = X, py = Y; break;
    case eRotateAnchor_TopRight: px = X + W, py = Y; break;
    case eRotateAnchor_BottomLeft: px = X, py = Y + H; break;
    case eRotateAnchor_BottomRight: px = X + W, py = Y + H; break;
    default: px = X + (W >> 1), py = Y + (H >> 1); break;
  }

  q.src[0] = {r.left, r.top};
  q.src[1] = {r.right - 1, r.top};
  q.src[2] = {r.right - 1, r.bottom - 1};
  q.src[3] = {r.left, r.bottom - 1};

  const int64_t c = CosTable[angle & 511];
  const int64_t s = CosTable[(unsigned(angle) - 128u) & 511];
  const int64_t box[4][2] = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
  auto narrow = [](int64_t v) {
    const int64_t far = int64_t(kPolygonCoordLimit) * 2;
    return LONG(std::clamp(v, -far, far));
  };
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = box[i][0] - px, dy = box[i][1] - py;
    q.dst[i].x = narrow(px + ((dx * c - dy * s) >> 16));
    q.dst[i].y = narrow(py + ((dy * c + dx * s) >> 16));
  }
  return true;
}
