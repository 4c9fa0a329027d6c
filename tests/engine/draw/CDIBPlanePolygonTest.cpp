// Quadrilateral fill, rotation and wave blit of the 32-bit plane.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CPUKind.h"
#include "engine/draw/CWaveMap.h"
#include "DIBBltReference.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

namespace {

using dibref::Picture;

constexpr uint32_t kBack = 0xEEEEEEEE;

std::unique_ptr<CDIBPlane> MakePlane(int w, int h, uint32_t fill = kBack) {
  auto p = std::make_unique<CDIBPlane>(eCPU_MMXCMOV);
  EXPECT_EQ(0, p->CreateSurface(w, h));
  p->GetImpl()->Clear(fill);
  return p;
}

// A source whose every pixel names its position: 0x00YYXX01 (never the key 0).
std::unique_ptr<CDIBPlane> Numbered(int w, int h) {
  auto p = MakePlane(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->GetImpl()->GetBits()[y * w + x] = uint32_t(y) << 16 | uint32_t(x) << 8 | 1;
  p->GetImpl()->SetColorKey(0, 0, 0);
  return p;
}

uint32_t Name(int x, int y) { return uint32_t(y) << 16 | uint32_t(x) << 8 | 1; }

TEST(DIBPlanePolygon, RotationByNoneAndAQuarterTurnGiveTheTurnedPicture) {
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
          want.at(x + sy, y - c.w + k) = Name((c.w - 1) * (c.w - 1 - k) / c.w, sy);
        }
      }
    const Picture got = dibref::Get(*dst);
    for (size_t i = 0; i < want.px.size(); ++i)
      ASSERT_EQ(want.px[i], got.px[i]) << c.w << "x" << c.h << " angle " << c.angle << " at " << i % 40 << ","
                                       << i / 40 << std::hex;
  }
}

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

TEST(DIBPlanePolygon, ZoomAndAnchors) {
  auto src = Numbered(100, 60);
  for (int anchor : {0, 1, 2, 3, 4}) {
    auto dst = MakePlane(80, 80);
    EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, 10, 20, 0, 0x8000, anchor, nullptr));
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
  const POINT swapped[4] = {{2, 2}, {10, 10}, {2, 10}, {10, 2}};
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), sp, swapped, nullptr, 0));
  EXPECT_EQ(std::vector<uint32_t>(400, kBack), dibref::Get(*dst).px);

  src->GetImpl()->GetBits()[0] = 0;  // the key
  const POINT quad[4] = {{2, 2}, {10, 2}, {2, 10}, {10, 10}};
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltTransparent(src.get(), sp, quad, nullptr, 0));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(2, 2));
  EXPECT_EQ(Name(1, 0), dst->GetImpl()->GetPixel(3, 2));
  dst->GetImpl()->Clear(kBack);
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), sp, quad, nullptr, 0));
  EXPECT_EQ(0u, dst->GetImpl()->GetPixel(2, 2));
}

// A clipped fill shows in the clip exactly what the unclipped one shows there.
TEST(DIBPlanePolygon, ClippingKeepsTheSamplesOfTheUnclippedFill) {
  std::mt19937 rng(3);
  auto rnd = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  auto src = Numbered(16, 12);
  for (int k = 0; k < 200; ++k) {
    POINT sp[4], dp[4];
    for (int i = 0; i < 4; ++i) sp[i] = {rnd(-4, 20), rnd(-4, 16)}, dp[i] = {rnd(-15, 45), rnd(-15, 40)};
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
  EXPECT_EQ(0, dst->GetImpl()->PolygonBltOpaque(src.get(), one, big, nullptr, 0));
  EXPECT_EQ(std::vector<uint32_t>(400, Name(2, 3)), dibref::Get(*dst).px);
  for (int angle : {INT_MIN, -1, 77, INT_MAX})
    for (int zoom : {0, 1, INT_MAX, INT_MIN})
      EXPECT_EQ(0, dst->GetImpl()->RotateBltOpaque(src.get(), nullptr, 3, 3, angle, zoom, 4, nullptr));
  EXPECT_EQ(0, dst->GetImpl()->RotateBltTransparent(src.get(), nullptr, INT_MAX, INT_MIN, 64, 0x10000, 3, nullptr));
}

TEST(DIBPlanePolygon, WaveBltDisplacesEachPixel) {
  auto src = Numbered(10, 8);
  const RECT sr = {2, 1, 8, 6};
  struct Case {
    const char* what;
    int dx, dy;
  } cases[] = {{"zero map copies", 0, 0}, {"(1, 0) shifts left", 1, 0}, {"(-3, 2)", -3, 2}, {"far away", 100, -100}};
  for (const Case& c : cases) {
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
  EXPECT_EQ(Name(3, 2), dst->GetImpl()->GetPixel(1, 1));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(2, 0));
  EXPECT_EQ(kBack, dst->GetImpl()->GetPixel(0, 2));
  EXPECT_EQ(0, dst->GetImpl()->WaveBlt(src.get(), nullptr, 0, 0));
  EXPECT_EQ(0, dst->GetImpl()->NullBlt(src.get(), 0, 0));
}

}  // namespace
