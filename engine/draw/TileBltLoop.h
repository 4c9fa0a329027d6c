// A batch of unstretched tiles of one source drawn by one pair's kernel over locked planes.
// The clip is cut to the destination once; each tile is then cut exactly as ClipBlt cuts a
// 1:1 blit (to the source plane, then to the clip) and its rows go through the kernel.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/SurfaceInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tile_detail {

// A short row of whole pixels moved as the kernel's memmove would, without the call.
template <size_t N>
inline void MoveBytes(BYTE* d, const BYTE* s) {
  BYTE t[N];
  std::memcpy(t, s, N);
  std::memcpy(d, t, N);
}

template <class K>
inline void TileRow(const K& k, BYTE* d, const BYTE* s, int n) {
  if constexpr (requires { K::kWholeCopy; }) {
    if constexpr (K::kWholeCopy) {
      switch (size_t(n) * K::kDstBytes) {
        case 2: MoveBytes<2>(d, s); return;
        case 3: MoveBytes<3>(d, s); return;
        case 4: MoveBytes<4>(d, s); return;
        case 6: MoveBytes<6>(d, s); return;
        case 8: MoveBytes<8>(d, s); return;
        case 9: MoveBytes<9>(d, s); return;
        case 10: MoveBytes<10>(d, s); return;
        case 12: MoveBytes<12>(d, s); return;
        case 14: MoveBytes<14>(d, s); return;
        case 16: MoveBytes<16>(d, s); return;
        case 24: MoveBytes<24>(d, s); return;
        case 32: MoveBytes<32>(d, s); return;
        default: break;
      }
    }
  }
  k.Row(d, s, n);
}

}  // namespace tile_detail

template <class K>
void WalkTiles(const SurfaceInfo& dst, const SurfaceInfo& src, const BltTile* tiles, int count,
                const RECT* pClip, const K& k) {
  using i64 = int64_t;
  constexpr ptrdiff_t DB = K::kDstBytes, SB = K::kSrcBytes;
  const RECT& z = dst.rcRect;
  const RECT c0 = pClip ? *pClip : z;
  const i64 cl = std::max<i64>(c0.left, z.left), ct = std::max<i64>(c0.top, z.top);
  const i64 cr = std::min<i64>(c0.right, z.right), cb = std::min<i64>(c0.bottom, z.bottom);
  const RECT& plane = src.rcRect;
  const ptrdiff_t dPitch = dst.lPitch, sPitch = src.lPitch;
  // Tiles that continue one another along a row (the next one's source and destination both
  // begin where the last ends) are one tile: every pixel of a copy is its own, so the cut
  // and the copy come out the same. Not within one plane, where a later tile may read
  // what an earlier one wrote.
  const bool join = dst.pSurface != src.pSurface;
  for (int i = 0; i < count;) {
    BltTile p = tiles[i++];
    if (join && p.src.right > p.src.left) {
      while (i < count) {
        const BltTile& n = tiles[i];
        if (n.y != p.y || n.src.top != p.src.top || n.src.bottom != p.src.bottom || n.src.left != p.src.right ||
            n.src.right <= n.src.left || i64(n.x) != i64(p.x) + (i64(p.src.right) - p.src.left))
          break;
        p.src.right = n.src.right;
        ++i;
      }
    }
    i64 sl = p.src.left, st = p.src.top, sr = p.src.right, sb = p.src.bottom;
    i64 dx = p.x, dy = p.y;
    if (sl < plane.left) {
      dx += plane.left - sl;
      sl = plane.left;
    }
    if (st < plane.top) {
      dy += plane.top - st;
      st = plane.top;
    }
    sr = std::min<i64>(sr, plane.right);
    sb = std::min<i64>(sb, plane.bottom);
    i64 dl = dx, dt = dy;
    const i64 dr = dx + (sr - sl), db = dy + (sb - st);
    if (cl > dl) {
      sl += cl - dl;
      dl = cl;
    }
    if (ct > dt) {
      st += ct - dt;
      dt = ct;
    }
    if (dr > cr) sr -= dr - cr;
    if (db > cb) sb -= db - cb;
    if (sl >= sr || st >= sb) continue;
    const int w = int(sr - sl), h = int(sb - st);
    BYTE* d = dst.pSurface + ptrdiff_t(dt) * dPitch + ptrdiff_t(dl) * DB;
    const BYTE* s = src.pSurface + ptrdiff_t(st) * sPitch + ptrdiff_t(sl) * SB;
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) tile_detail::TileRow(k, d, s, w);
  }
}

// The loops of the opaque and the keyed copy over a batch; key is read by the keyed one only.
using TileBltLoopFn = void (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, DWORD key, const BltTile* tiles,
                                int count, const RECT* pClip);
