// Quadrilateral fill, rotation and wave blit of the 32-bit plane.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CPUKind.h"
#include "engine/draw/CWaveMap.h"
#include "DIBBltReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>

namespace {

using dibref::Picture;

// The low byte is 0xEE, while every Name value has low byte 1, so background never equals a drawn
// pixel.
constexpr uint32_t kBack = 0xEEEEEEEE;

std::unique_ptr<CDIBPlane> MakePlane(int w, int h, uint32_t fill = kBack) {
  auto p = std::make_unique<CDIBPlane>(eCPU_MMXCMOV);
  EXPECT_EQ(0, p->CreateSurface(w, h));
  p->GetImpl()->Clear(fill);
  return p;
}

// A source whose every pixel names its position: 0x00YYXX01 (never the key 0).
std::unique_ptr<CDIBPlane> Numbered(int w, int h) {
  // Pixels are written at y * w + x, which relies on rows of exactly w pixels with no padding.
  // SetColorKey(0, 0, 0) sets the key that a test later plants by writing a 0 pixel.
  auto p = MakePlane(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->GetImpl()->GetBits()[y * w + x] = uint32_t(y) << 16 | uint32_t(x) << 8 | 1;
  p->GetImpl()->SetColorKey(0, 0, 0);
  return p;
}

// x sits in bits 8 to 15 and y from bit 16, so a name is unique only while x is below 256. The 100
// by 60 source stays within that.
uint32_t Name(int x, int y) { return uint32_t(y) << 16 | uint32_t(x) << 8 | 1; }

TEST(DIBPlanePolygon, RotationByNoneAndAQuarterTurnGiveTheTurnedPicture) {
  // Zoom 0x10000 is unit scale, since 0x8000 halves the footprint in ZoomAndAnchors. The unturned
  // cases use heights 4, 8 and 1, which are powers of two, so no row repeats.
  struct Case {
    int w, h, angle;
  } cases[] = {{8, 4, 0}, {16, 8, 0}, {1, 1, 0}, {8, 4, 128}, {4, 16, 128}};
  for (const Case& c : cases) {
    auto src = Numbered(c.w, c.h);
    auto dst = MakePlane(40, 40);
    const int x = 12, y = 20;
    EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, x, y, c.angle, 0x10000, 0, nullptr));
    Picture want = dibref::Get(*dst);
    std::fill(want.px.begin(), want.px.end(), kBack);
    for (int sy = 0; sy < c.h; ++sy)
      for (int sx = 0; sx < c.w; ++sx) {
        if (c.angle == 0) {
          want.at(x + sx, y + sy) = Name(sx, sy);
        } else {
          // A quarter turn stands the picture above the pivot, its right edge on top. The
          // edges step before each row, so row k of the w rows samples the source column
          // (w - 1)(w - 1 - k) / w rounded down: one column short of the exact turn but at
          // the bottom row, where column 0 shows twice.
          const int k = sx;
          // Worked case for w = 4: rows k = 0 to 3 sample source columns 9/4=2, 6/4=1, 3/4=0 and
          // 0/4=0. The pixels land in destination column x + sy, from y - 4 up to y - 1.
          want.at(x + sy, y - c.w + k) = Name((c.w - 1) * (c.w - 1 - k) / c.w, sy);
        }
      }
    const Picture got = dibref::Get(*dst);
    // ASSERT stops at the first differing pixel and reports its position on the 40-wide plane.
    for (size_t i = 0; i < want.px.size(); ++i)
      ASSERT_EQ(want.px[i], got.px[i]) << c.w << "x" << c.h << " angle " << c.angle << " at " << i % 40 << ","
                                       << i / 40 << std::hex;
  }
}

// The source is 5 by 3. Destination row 4 repeats source row 1, and source row 2 never shows.
TEST(DIBPlanePolygon, IdentityRepeatsTheRowAboveUnlessTheHeightIsAPowerOfTwo) {
  auto src = Numbered(5, 3);
  auto dst = MakePlane(20, 20);
  EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, 2, 2, 0, 0x10000, 0, nullptr));
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(Name(x, 0), dst->GetImpl()->GetPixel(2 + x, 2));
    EXPECT_EQ(Name(x, 1), dst->GetImpl()->GetPixel(2 + x, 3));
    EXPECT_EQ(Name(x, 1), dst->GetImpl()->GetPixel(2 + x, 4));
  }
}

// At half zoom the 100 by 60 source covers 50 by 30 pixels, from (10,20) to (59,49). The same box
// is expected for every anchor 0 to 4 at angle 0.
TEST(DIBPlanePolygon, ZoomAndAnchors) {
  auto src = Numbered(100, 60);
  for (int anchor : {0, 1, 2, 3, 4}) {
    auto dst = MakePlane(80, 80);
    EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, 10, 20, 0, 0x8000, anchor, nullptr));
    // The starting values are sentinels, so the first non-background pixel sets all four bounds.
    int l = 80, t = 80, r = -1, b = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (dst->GetImpl()->GetPixel(x, y) != kBack) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    EXPECT_EQ(10, l) << anchor;
    EXPECT_EQ(20, t) << anchor;
    EXPECT_EQ(59, r) << anchor;
    EXPECT_EQ(49, b) << anchor;
  }
}

TEST(DIBPlanePolygon, FoldedQuadrilateralsDrawNothingAndKeysAreSkipped) {
  auto src = Numbered(8, 8);
  auto dst = MakePlane(20, 20);
  const POINT sp[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
  // The corners are listed TL, BR, BL, TR. Sorted by y then x, the top corner (2,2) is followed by
  // (10,2), which is vertex 0's opposite corner 3, so the model treats the quadrilateral as folded
  // and draws nothing.
  const POINT swapped[4] = {{2, 2}, {10, 10}, {2, 10}, {10, 2}};
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), sp, swapped, nullptr, 0));
  EXPECT_EQ(std::vector<uint32_t>(400, kBack), dibref::Get(*dst).px);

  // The transparent fill skips this 0 at (2,2), while the opaque fill copies it.
  src->GetImpl()->GetBits()[0] = 0;  // the key
  const POINT quad[4] = {{2, 2}, {10, 2}, {2, 10}, {10, 10}};
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparent(src.get(), sp, quad, nullptr, 0));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(2, 2));
  // The 8-pixel source spans destination x 2 to 10, one source column per pixel, so x = 3 shows
  // column 1.
  EXPECT_EQ(Name(1, 0), dst->GetImpl()->GetPixel(3, 2));
  dst->GetImpl()->Clear(kBack);
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), sp, quad, nullptr, 0));
  EXPECT_EQ(0u, dst->GetImpl()->GetPixel(2, 2));
}

// The fill written out naively: every row from the top vertex down, edges switched at the
// middle vertices, every pixel of every span visited.
Picture FillModel(Picture dst, const Picture& src, const POINT* sp, const POINT* dp, int mode, bool keyed,
                  uint32_t key) {
  // Corners are numbered 0 to 3 as top-left, top-right, bottom-left and bottom-right of the source
  // grid. Row i lists the two corners that share an edge with i, then the corner opposite it.
  static const int nb[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 3, 1}, {1, 2, 0}};
  int o[4] = {0, 1, 2, 3};
  // The vertices are ordered by y, with ties broken by x, so o[0] is the top vertex and o[3] the
  // bottom one.
  std::sort(o, o + 4, [&](int a, int b) { return dp[a].y != dp[b].y ? dp[a].y < dp[b].y : dp[a].x < dp[b].x; });
  const int T = o[0], A = nb[T][0], B = nb[T][1], O = nb[T][2];
  // The sign of the cross product picks the right-hand neighbour with y pointing down. For
  // T=(2,2), A=(10,2) and B=(2,10), c = 0 - 8*8 = -64, so A is the right edge.
  const long long c = (long long)(dp[A].y - dp[T].y) * (dp[B].x - dp[T].x) -
                      (long long)(dp[B].y - dp[T].y) * (dp[A].x - dp[T].x);
  const int R = c < 0 ? A : B, L = c < 0 ? B : A;
  // When the corner opposite the top one is second from the top, the quadrilateral is treated as
  // folded and nothing is drawn.
  if (o[1] == O) return dst;
  struct E {
    // x, u and v, together with their per-row steps, are fixed point with 20 fraction bits.
    long long x, dx, u, du, v, dv;
  } l{}, r{};
  // A false setX keeps the edge's current x when it continues from a middle vertex. An edge with
  // no height (h <= 0) keeps its previous steps.
  auto start = [&](E& e, int p, int q, bool setX) {
    if (setX) e.x = (long long)dp[p].x << 20;
    e.u = (long long)sp[p].x << 20, e.v = (long long)sp[p].y << 20;
    const long long h = dp[q].y - dp[p].y;
    if (h > 0) {
      e.dx = ((long long)(dp[q].x - dp[p].x) << 20) / h;
      e.du = ((long long)(sp[q].x - sp[p].x) << 20) / h;
      e.dv = ((long long)(sp[q].y - sp[p].y) << 20) / h;
    }
  };
  start(l, T, L, true);
  start(r, T, R, true);
  // When the two top vertices share a row, the right edge starts from R's own x instead of T's.
  if (dp[o[1]].y == dp[o[0]].y) r.x = (long long)dp[R].x << 20;
  long long du = 0, dv = 0;
  for (int y = dp[o[0]].y; y < dp[o[3]].y; ++y) {
    // The edge that ends at the second vertex's row turns toward the opposite corner.
    if (y == dp[o[1]].y) {
      if (o[1] == L)
        start(l, L, O, false);
      else
        start(r, R, O, false);
    }
    // At the third vertex's row, whichever edge ends there is restarted toward the bottom vertex.
    if (y == dp[o[2]].y) {
      if (o[1] == L)
        o[2] == R ? start(r, R, O, false) : start(l, O, R, false);
      else
        o[2] == L ? start(l, L, O, false) : start(r, O, L, false);
    }
    // The edges step before the row is drawn, so the first drawn span is already one step below
    // the top vertex.
    l.x += l.dx, l.u += l.du, l.v += l.dv, r.x += r.dx, r.u += r.du, r.v += r.dv;
    // The span runs from the truncated left x up to, but not including, the truncated right x.
    const long long xl = l.x >> 20, n = (r.x >> 20) - xl;
    if (n <= 0 || y < 0 || y >= dst.h) continue;  // rows outside keep the last span's steps
    if (n > 1) {
      // Mode 0 divides by n-1, so the span's ends land on its first and last pixels; mode 1
      // divides by n. For a difference of 7 columns over n = 8, mode 0 steps exactly 1 column per
      // pixel and mode 1 steps 7/8. A one-pixel span keeps the previous steps.
      const long long m = mode == 0 ? 1 << 20 : 0;
      du = (l.u - r.u) * (1 << 20) / ((n << 20) - m);
      dv = (l.v - r.v) * (1 << 20) / ((n << 20) - m);
    }
    long long u = l.u, v = l.v;
    for (long long i = 0; i < n; ++i, u -= du, v -= dv) {
      const long long X = xl + i, su = u >> 20, sv = v >> 20;
      // Pixels off the destination plane and samples outside the source picture are both skipped.
      if (X < 0 || X >= dst.w || y < 0 || y >= dst.h) continue;
      if (su < 0 || su >= src.w || sv < 0 || sv >= src.h) continue;
      const uint32_t p = src.at(int(su), int(sv));
      if (!(keyed && p == key)) dst.at(int(X), y) = p;
    }
  }
  return dst;
}

TEST(DIBPlanePolygon, RandomQuadrilateralsMatchTheNaiveFill) {
  std::mt19937 rng(8);
  // Bit 0 of k picks the mode and bit 1 picks keying, so all four combinations recur. Source
  // corners reach past the 16 by 12 picture, and destination corners reach past the 30 by 25
  // plane.
  auto rnd = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  auto src = Numbered(16, 12);
  // Index 5 is source pixel (5,0), which now equals the key 0.
  src->GetImpl()->GetBits()[5] = 0;  // one key pixel
  const Picture sp = dibref::Get(*src);
  for (int k = 0; k < 300; ++k) {
    POINT s4[4], d4[4];
    for (int i = 0; i < 4; ++i) s4[i] = {rnd(-4, 20), rnd(-4, 16)}, d4[i] = {rnd(-15, 45), rnd(-15, 40)};
    const int mode = k & 1;
    const bool keyed = (k >> 1) & 1;
    auto dst = MakePlane(30, 25);
    const Picture before = dibref::Get(*dst);
    if (keyed)
      EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparent(src.get(), s4, d4, nullptr, mode));
    else
      EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), s4, d4, nullptr, mode));
    // 0 is the key that Numbered set.
    const Picture want = FillModel(before, sp, s4, d4, mode, keyed, 0), got = dibref::Get(*dst);
    for (size_t i = 0; i < want.px.size(); ++i)
      ASSERT_EQ(want.px[i], got.px[i]) << "case " << k << " at " << i % 30 << "," << i / 30 << " dst (" << d4[0].x
                                       << "," << d4[0].y << ") (" << d4[1].x << "," << d4[1].y << ") (" << d4[2].x
                                       << "," << d4[2].y << ") (" << d4[3].x << "," << d4[3].y << ")";
  }
}

// A clipped fill shows in the clip exactly what the unclipped one shows there.
TEST(DIBPlanePolygon, ClippingKeepsTheSamplesOfTheUnclippedFill) {
  std::mt19937 rng(3);
  auto rnd = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  auto src = Numbered(16, 12);
  for (int k = 0; k < 200; ++k) {
    POINT sp[4], dp[4];
    for (int i = 0; i < 4; ++i) sp[i] = {rnd(-4, 20), rnd(-4, 16)}, dp[i] = {rnd(-15, 45), rnd(-15, 40)};
    // left can exceed right and top can exceed bottom, so some clips are empty. The clipped plane
    // must then stay entirely background.
    const RECT clip = {rnd(-5, 20), rnd(-5, 20), rnd(0, 40), rnd(0, 40)};
    const int mode = k & 1;
    auto full = MakePlane(30, 25), part = MakePlane(30, 25);
    EXPECT_EQ(0, full->GetImpl()->PolygonBltOpaque(src.get(), sp, dp, nullptr, mode));
    EXPECT_EQ(0, part->GetImpl()->PolygonBltOpaque(src.get(), sp, dp, &clip, mode));
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(in ? full->GetImpl()->GetPixel(x, y) : kBack, part->GetImpl()->GetPixel(x, y))
            << "case " << k << " at " << x << "," << y;
      }
  }
}

// Degenerate and huge coordinates, and clips beyond the plane, draw safely (the sanitizer
// watches every access).
TEST(DIBPlanePolygon, DegenerateAndHugeCoordinatesDrawSafely) {
  auto src = Numbered(8, 8);
  auto dst = MakePlane(20, 20);
  const POINT sp[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
  // The quadrilaterals are a single point, a zero-height strip, corners at the int limits, two far
  // beyond the plane, and a diamond whose tips lie 5000 pixels out.
  const POINT quads[][4] = {
      {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
      {{0, 3}, {19, 3}, {0, 3}, {19, 3}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}},
      {{-3000, -3000}, {3000, -3000}, {-3000, 3000}, {3000, 3000}},
      {{-1000000, -1000000}, {1000000, -1000000}, {-1000000, 1000000}, {1000000, 1000000}},
      {{10, -5000}, {5000, 10}, {-5000, 10}, {10, 5000}},
  };
  const POINT hugeSrc[4] = {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MAX, INT_MAX}};
  const RECT clips[] = {{0, 0, 20, 20}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, 3, 40, 8}};
  for (const auto& q : quads)
    for (const RECT& c : clips)
      for (int mode : {0, 1}) {
        EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), sp, q, &c, mode));
        EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparent(src.get(), hugeSrc, q, &c, mode));
      }
  // A quadrilateral far larger than the plane still fills it through the clip.
  dst->GetImpl()->Clear(kBack);
  const POINT big[4] = {{-3000, -3000}, {3000, -3000}, {-3000, 3000}, {3000, 3000}};
  const POINT one[4] = {{2, 3}, {2, 3}, {2, 3}, {2, 3}};
  // All four source corners name (2,3), so every sample is that pixel, and the oversized
  // quadrilateral must cover all 400 pixels.
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), one, big, nullptr, 0));
  EXPECT_EQ(std::vector<uint32_t>(400, Name(2, 3)), dibref::Get(*dst).px);
  // These loops try angles and zooms including 0 and the int limits, with anchor 4. Only a 0
  // return is checked.
  for (int angle : {INT_MIN, -1, 77, INT_MAX})
    for (int zoom : {0, 1, INT_MAX, INT_MIN})
      EXPECT_EQ(0, dst->GetImpl()->RotateBltOpaque(src.get(), nullptr, 3, 3, angle, zoom, 4, nullptr));
  EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, INT_MAX, INT_MIN, 64, 0x10000, 3, nullptr));
  // Rectangles whose sizes and inset corners do not fit an int (the sanitizer watches).
  const RECT rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                        {0, 0, INT_MIN, INT_MIN}, {INT_MIN, 0, 0, INT_MIN}};
  for (const RECT& r : rects) {
    for (int zoom : {0x10000, INT_MAX, INT_MIN})
      for (int anchor : {0, 3, 4}) {
        EXPECT_EQ(0, dst->GetImpl()->RotateBltOpaque(src.get(), &r, 3, 3, 77, zoom, anchor, nullptr));
        EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), &r, 3, 3, 0, zoom, anchor, nullptr));
      }
    EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparentToRect(src.get(), sp, &r, nullptr));
    EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparentFromRect(src.get(), &r, sp, nullptr));
    EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaqueToRect(src.get(), sp, &r, nullptr));
    // The plane acts as its own rule source here, with ramp arguments at the int limits.
    EXPECT_EQ(0, dst->GetImpl()->RuleAlphaBlt(dst.get(), INT_MIN, INT_MAX, 0, 255, &r));
  }
}

// Destination pixel (3+i, 4+j) takes source pixel (2+i+dx, 1+j+dy). Pixels from column 7 onward
// and samples outside the 10 by 8 source stay background. For example, with (1,0) the pixel (3,4)
// gets source (3,1).
TEST(DIBPlanePolygon, WaveBltDisplacesEachPixel) {
  auto src = Numbered(10, 8);
  const RECT sr = {2, 1, 8, 6};
  struct Case {
    const char* what;
    int dx, dy;
  } cases[] = {{"zero map copies", 0, 0}, {"(1, 0) shifts left", 1, 0}, {"(-3, 2)", -3, 2}, {"far away", 100, -100}};
  for (const Case& c : cases) {
    // The map is 6 by 5, the size of sr, so every pixel of the rectangle has an entry.
    CWaveMap map(6, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) map.At(x, y) = {c.dx, c.dy};
    auto dst = MakePlane(12, 12);
    const RECT clip = {0, 0, 7, 12};
    EXPECT_EQ(0, dst->GetImpl()->WaveBlt(src.get(), &map, 3, 4, &sr, &clip));
    Picture want = dibref::Get(*dst);
    std::fill(want.px.begin(), want.px.end(), kBack);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 6; ++i) {
        const int X = 3 + i, Y = 4 + j, sx = 2 + i + c.dx, sy = 1 + j + c.dy;
        if (X < 7 && sx >= 0 && sx < 10 && sy >= 0 && sy < 8) want.at(X, Y) = Name(sx, sy);
      }
    EXPECT_EQ(want.px, dibref::Get(*dst).px) << c.what;
  }
  // A map smaller than the rectangle leaves the rest; no map draws nothing.
  CWaveMap small(2, 2);
  auto dst = MakePlane(12, 12);
  EXPECT_EQ(0, dst->GetImpl()->WaveBlt(src.get(), &small, 0, 0, &sr, nullptr));
  // Unset map entries act as no displacement here, so (1,1) gets source (2+1, 1+1). Pixels beyond
  // the 2 by 2 map stay background.
  EXPECT_EQ(Name(3, 2), dst->GetImpl()->GetPixel(1, 1));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(2, 0));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(0, 2));
  EXPECT_EQ(0, dst->GetImpl()->WaveBlt(src.get(), nullptr, 0, 0));
  EXPECT_EQ(0, dst->GetImpl()->NullBlt(src.get(), 0, 0));
}

}  // namespace
