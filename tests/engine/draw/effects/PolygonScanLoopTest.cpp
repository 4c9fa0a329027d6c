// The textured-polygon rasteriser: which destination pixels a polygon covers and which source
// pixel each one reads, recorded through a functor.
#include "EffectReference.h"
#include "engine/draw/effects/rotate/PolygonScanLoop.h"
#include "engine/foundation/CErrorLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using fxref::Image;

struct Sample {
  int x, y;    // destination pixel
  int sx, sy;  // source pixel read for it
  bool operator==(const Sample&) const = default;
};

// Turns the two addresses of each call back into coordinates.
struct Recorder {
  const Image* dst;
  const Image* src;
  std::vector<Sample>* out;
  void operator()(BYTE* d, const BYTE* s) const {
    const ptrdiff_t dOff = d - dst->data.data(), sOff = s - src->data.data();
    ASSERT_GE(dOff, 0);
    ASSERT_GE(sOff, 0);
    ASSERT_LT(size_t(dOff), dst->data.size());
    ASSERT_LT(size_t(sOff), src->data.size());
    out->push_back({int(dOff % dst->pitch) / 4, int(dOff / dst->pitch), int(sOff % src->pitch) / 4,
                    int(sOff / src->pitch)});
  }
};

struct Scanner {
  Image dst = fxref::MakeImage(12, 24, 20, 8);
  Image src = fxref::MakeImage(12, 20, 18, 4);
  std::vector<Sample> samples;

  Scanner() = default;
  Scanner(int dw, int dh, int sw, int sh) : dst(fxref::MakeImage(12, dw, dh, 8)), src(fxref::MakeImage(12, sw, sh, 4)) {}

  const std::vector<Sample>& Scan(const std::vector<POINT>& sp, const std::vector<POINT>& dp,
                                  const RECT* clip = nullptr, BYTE edge = 0, int count = INT_MIN) {
    samples.clear();
    SurfaceInfo di = dst.Info(), si = src.Info();
    const int n = count == INT_MIN ? int(dp.size()) : count;
    EXPECT_EQ(0, (PolygonScanLoop<4, 4>(Recorder{&dst, &src, &samples}, &si, &di, sp.data(), dp.data(), clip, edge, n)));
    return samples;
  }
  std::map<std::pair<int, int>, std::pair<int, int>> ByPixel() const {
    std::map<std::pair<int, int>, std::pair<int, int>> m;
    for (const Sample& s : samples) m[{s.x, s.y}] = {s.sx, s.sy};
    return m;
  }
};

// A rectangle listed clockwise on the screen from its top-left corner covers both ends of
// every row and column; across five pixels whose ends carry source columns 0 and 3 the
// source columns go 0, 0, 1, 2, 3, or 0, 0, 1, 1, 2 when the edge flag is set.
TEST(PolygonScanLoop, RectangleCoversBothEndsAndSpreadsTheSource) {
  struct Case {
    BYTE edge;
    int cols[5];
    int rows[4];
  } cases[] = {{0, {0, 0, 1, 2, 3}, {0, 1, 1, 2}}, {1, {0, 0, 1, 1, 2}, {0, 1, 1, 2}}, {7, {0, 0, 1, 1, 2}, {0, 1, 1, 2}}};
  for (const Case& c : cases) {
    Scanner r;
    r.Scan({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {{6, 3}, {10, 3}, {10, 6}, {6, 6}}, nullptr, c.edge);
    ASSERT_EQ(20u, r.samples.size());
    const auto m = r.ByPixel();
    ASSERT_EQ(20u, m.size());  // no pixel twice
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 5; ++i) {
        const auto it = m.find({6 + i, 3 + j});
        ASSERT_NE(it, m.end());
        EXPECT_EQ(c.cols[i], it->second.first) << "edge " << int(c.edge) << " column " << i;
        EXPECT_EQ(c.rows[j], it->second.second) << "edge " << int(c.edge) << " row " << j;
      }
  }
}

// Listing the same rectangle the other way round or from another corner covers the same.
TEST(PolygonScanLoop, OrderAndDirectionOfTheOutlineDoNotMatter) {
  const std::vector<POINT> dp = {{6, 3}, {10, 3}, {10, 6}, {6, 6}};
  const std::vector<POINT> sp = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  Scanner r;
  const auto want = r.Scan(sp, dp);
  for (int start = 0; start < 4; ++start)
    for (int dir : {1, 3}) {
      std::vector<POINT> d2, s2;
      for (int k = 0; k < 4; ++k) {
        d2.push_back(dp[(start + k * dir) % 4]);
        s2.push_back(sp[(start + k * dir) % 4]);
      }
      Scanner r2;
      r2.Scan(s2, d2);
      EXPECT_EQ(r.ByPixel(), r2.ByPixel()) << "start " << start << " dir " << dir;
    }
}

TEST(PolygonScanLoop, PolygonOutsideTheClipRowsDrawsNothing) {
  Scanner r;
  const std::vector<POINT> sp = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  const RECT below{0, 7, 24, 20}, above{0, 0, 24, 3}, touching{0, 6, 24, 7};
  EXPECT_TRUE(r.Scan(sp, {{6, 3}, {10, 3}, {10, 6}, {6, 6}}, &below).empty());
  EXPECT_TRUE(r.Scan(sp, {{6, 3}, {10, 3}, {10, 6}, {6, 6}}, &above).empty());
  EXPECT_EQ(5u, r.Scan(sp, {{6, 3}, {10, 3}, {10, 6}, {6, 6}}, &touching).size());
  // Beside the plane, or beside a clip within it.
  EXPECT_TRUE(r.Scan(sp, {{26, 3}, {30, 3}, {30, 6}, {26, 6}}).empty());
  EXPECT_TRUE(r.Scan(sp, {{-9, 3}, {-1, 3}, {-1, 6}, {-9, 6}}).empty());
  EXPECT_TRUE(r.Scan(sp, {{6, -9}, {10, -9}, {10, -1}, {6, -1}}).empty());
  EXPECT_TRUE(r.Scan(sp, {{6, 20}, {10, 20}, {10, 26}, {6, 26}}).empty());
  const RECT left{0, 0, 6, 20};
  EXPECT_TRUE(r.Scan(sp, {{6, 3}, {10, 3}, {10, 6}, {6, 6}}, &left).empty());
}

// A row whose two ends fall on one pixel covers it and reads the source at the left end.
TEST(PolygonScanLoop, ApexRowCoversOnePixel) {
  Scanner r;
  r.Scan({{7, 2}, {12, 9}, {2, 9}}, {{5, 0}, {9, 6}, {1, 6}});
  const auto m = r.ByPixel();
  int onRow0 = 0;
  for (const Sample& s : r.samples) onRow0 += s.y == 0;
  EXPECT_EQ(1, onRow0);
  EXPECT_EQ(std::make_pair(7, 2), m.at({5, 0}));
}

// The clip is tested against pixel centres: a row whose left end lies in the last half pixel
// before clip.right, or whose right end lies in the first half pixel after clip.left, draws
// nothing.
TEST(PolygonScanLoop, HalfPixelClipEdges) {
  {
    // Left edge x = 10.5 + row / 4: past 12.5 from row 9 on.
    Scanner r(40, 20, 20, 18);
    const RECT clip{0, 0, 13, 20};
    r.Scan({{0, 0}, {10, 0}, {10, 16}, {0, 16}}, {{10, 0}, {30, 0}, {34, 16}, {14, 16}}, &clip);
    const auto m = r.ByPixel();
    for (int y = 0; y <= 16; ++y) {
      const bool drawn = m.count({12, y}) > 0;
      EXPECT_EQ(y <= 8, drawn) << "row " << y;
      for (const Sample& s : r.samples) EXPECT_LE(s.x, 12);
    }
  }
  {
    // Right edge x = 2.5 + row / 4: 4.0 and 4.25 on rows 6 and 7, 4.5 on row 8.
    Scanner r(40, 20, 20, 18);
    const RECT clip{4, 0, 40, 20};
    r.Scan({{0, 0}, {10, 0}, {10, 16}, {0, 16}}, {{0, 0}, {2, 0}, {6, 16}, {0, 16}}, &clip);
    const auto m = r.ByPixel();
    EXPECT_EQ(0u, m.count({4, 6}));
    EXPECT_EQ(0u, m.count({4, 7}));
    EXPECT_EQ(1u, m.count({4, 8}));
    for (const Sample& s : r.samples) EXPECT_GE(s.x, 4);
  }
}

// A left-clipped row steps into the source by (L - x_left) >> 20 span steps, counted from the
// 12.20 left end, not from its whole pixel.
TEST(PolygonScanLoop, LeftClipSkipsWholeSpanStepsFromTheExactEnd) {
  const RECT clip{5, 0, 24, 20};
  const std::vector<POINT> sp = {{0, 0}, {17, 0}, {17, 16}, {0, 16}};
  {
    Scanner r;  // left end 3.75 on row 1: one step
    r.Scan(sp, {{3, 0}, {20, 0}, {20, 16}, {7, 16}}, &clip);
    EXPECT_EQ(1, r.ByPixel().at({5, 1}).first);
    EXPECT_EQ(2, r.ByPixel().at({6, 1}).first);
  }
  {
    Scanner r;  // left end 3.25 on row 1: two steps
    r.Scan(sp, {{3, 0}, {20, 0}, {20, 16}, {-1, 16}}, &clip);
    EXPECT_EQ(2, r.ByPixel().at({5, 1}).first);
  }
}

// Random convex quadrilaterals (turned and zoomed rectangles): every write inside the clip and
// the destination, every read inside the source points' box, no pixel twice, a clip from above
// changes nothing on the rows it keeps, and an integer shift shifts the coverage.
TEST(PolygonScanLoop, TurnedRectanglesKeepTheirInvariants) {
  std::mt19937 rng(77);
  for (int iter = 0; iter < 300; ++iter) {
    const double a = (rng() % 512) * 3.14159265358979 / 256;
    const double cx = 4 + rng() % 16, cy = 4 + rng() % 12, hw = 1 + rng() % 14, hh = 1 + rng() % 10;
    std::vector<POINT> dp;
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (const auto& c : corners)
      dp.push_back({LONG(std::lround(cx + c[0] * std::cos(a) - c[1] * std::sin(a))),
                    LONG(std::lround(cy + c[0] * std::sin(a) + c[1] * std::cos(a)))});
    const int sl = int(rng() % 5), st = int(rng() % 5);
    const int sr = sl + int(rng() % 14), sb = st + int(rng() % 12);
    const std::vector<POINT> sp = {{sl, st}, {sr, st}, {sr, sb}, {sl, sb}};
    const BYTE edge = BYTE(rng() % 2);
    RECT clip{int(rng() % 6), int(rng() % 6), 14 + int(rng() % 12), 10 + int(rng() % 12)};

    Scanner r;
    const auto all = r.Scan(sp, dp, &clip, edge);
    const auto m = r.ByPixel();
    ASSERT_EQ(all.size(), m.size()) << "a pixel visited twice, iteration " << iter;
    for (const Sample& s : all) {
      ASSERT_TRUE(s.x >= clip.left && s.x < std::min<int>(clip.right, 24) && s.y >= clip.top &&
                  s.y < std::min<int>(clip.bottom, 20));
      ASSERT_TRUE(s.sx >= sl && s.sx <= sr && s.sy >= st && s.sy <= sb) << "iteration " << iter;
    }

    // The same polygon clipped only from above.
    for (int top : {clip.top + 1, clip.top + 3, clip.top + 7}) {
      RECT c2 = clip;
      c2.top = top;
      std::vector<Sample> want;
      for (const Sample& s : all)
        if (s.y >= top) want.push_back(s);
      Scanner r2;
      ASSERT_EQ(want, r2.Scan(sp, dp, &c2, edge)) << "top clip " << top << " iteration " << iter;
    }

    // Wholly inside a large plane, and shifted by (2, 1).
    std::vector<POINT> dp1 = dp, moved = dp;
    for (auto& p : dp1) p.x += 20, p.y += 20;
    for (auto& p : moved) p.x += 22, p.y += 21;
    Scanner r3(80, 80, 20, 18), r4(80, 80, 20, 18);
    auto a1 = r3.Scan(sp, dp1, nullptr, edge);
    const auto a2 = r4.Scan(sp, moved, nullptr, edge);
    for (auto& s : a1) s.x += 2, s.y += 1;
    ASSERT_EQ(a1, a2) << "iteration " << iter;
  }
}

// Outlines the walk cannot take draw nothing (and never divide by zero or read outside);
// zero-height edges on the top or bottom row are passed over.
TEST(PolygonScanLoop, DegenerateOutlines) {
  const std::vector<POINT> sp4 = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  Scanner r;
  // Fewer than three points.
  EXPECT_TRUE(r.Scan(sp4, {{1, 1}, {9, 9}, {1, 9}, {9, 1}}, nullptr, 0, 2).empty());
  EXPECT_TRUE(r.Scan(sp4, {{1, 1}, {9, 9}, {1, 9}, {9, 1}}, nullptr, 0, 0).empty());
  EXPECT_TRUE(r.Scan(sp4, {{1, 1}, {9, 9}, {1, 9}, {9, 1}}, nullptr, 0, -5).empty());
  // All on one row, or all one point.
  EXPECT_TRUE(r.Scan(sp4, {{1, 4}, {5, 4}, {9, 4}, {3, 4}}).empty());
  EXPECT_TRUE(r.Scan(sp4, {{4, 4}, {4, 4}, {4, 4}, {4, 4}}).empty());
  // Crossed (a bow tie): y goes back up along one chain.
  EXPECT_TRUE(r.Scan(sp4, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}).empty());
  // Coincident neighbours (a tiny box turned a little about its centre).
  r.Scan(sp4, {{5, 5}, {5, 5}, {6, 6}, {4, 6}});
  for (const Sample& s : r.samples) EXPECT_TRUE(s.sx >= 0 && s.sx <= 3 && s.sy >= 0 && s.sy <= 2);

  // Three points on the top row and three on the bottom row cover what the rectangle covers.
  Scanner rect, five;
  rect.Scan(sp4, {{2, 2}, {12, 2}, {12, 9}, {2, 9}});
  five.Scan({{0, 0}, {1, 0}, {3, 0}, {3, 2}, {2, 2}, {0, 2}}, {{2, 2}, {7, 2}, {12, 2}, {12, 9}, {8, 9}, {2, 9}});
  std::vector<std::pair<int, int>> a, b;
  for (const auto& kv : rect.ByPixel()) a.push_back(kv.first);
  for (const auto& kv : five.ByPixel()) b.push_back(kv.first);
  EXPECT_EQ(a, b);
  EXPECT_EQ(five.samples.size(), five.ByPixel().size());
}

// Any outline at all (crossed, folded, repeated points, counts 3 to 8), any clip: writes stay
// inside the clip and the plane, reads inside the source points' box, and no pixel is written
// twice.
TEST(PolygonScanLoop, ArbitraryOutlinesStayInBounds) {
  std::mt19937 rng(5150);
  for (int iter = 0; iter < 2000; ++iter) {
    const int n = 3 + int(rng() % 6);
    std::vector<POINT> sp, dp;
    int sx0 = 99, sx1 = -1, sy0 = 99, sy1 = -1;
    for (int i = 0; i < n; ++i) {
      dp.push_back({LONG(int(rng() % 60) - 20), LONG(int(rng() % 50) - 15)});
      if (i > 0 && rng() % 5 == 0) dp.back() = dp[i - 1];
      sp.push_back({LONG(rng() % 20), LONG(rng() % 18)});
      sx0 = std::min<int>(sx0, sp.back().x), sx1 = std::max<int>(sx1, sp.back().x);
      sy0 = std::min<int>(sy0, sp.back().y), sy1 = std::max<int>(sy1, sp.back().y);
    }
    const RECT clip{int(rng() % 40) - 10, int(rng() % 30) - 10, int(rng() % 40), int(rng() % 30)};
    const RECT* c = rng() % 3 ? &clip : nullptr;
    Scanner r;
    const auto all = r.Scan(sp, dp, c, BYTE(rng() % 2));
    ASSERT_EQ(all.size(), r.ByPixel().size()) << "iteration " << iter;
    for (const Sample& s : all) {
      ASSERT_TRUE(s.x >= 0 && s.x < 24 && s.y >= 0 && s.y < 20) << "iteration " << iter;
      if (c) ASSERT_TRUE(s.x >= c->left && s.x < c->right && s.y >= c->top && s.y < c->bottom) << "iteration " << iter;
      ASSERT_TRUE(s.sx >= sx0 && s.sx <= sx1 && s.sy >= sy0 && s.sy <= sy1) << "iteration " << iter;
    }
  }
}

// Coordinates from one end of -2048..2047 to the other would overflow 32-bit set-up products;
// the walk stays exact. Farther points are refused.
TEST(PolygonScanLoop, LongEdgesAndFarPoints) {
  Scanner r(8, 8, 2, 2);
  const std::vector<POINT> sp = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  r.Scan(sp, {{-2048, -2048}, {2047, -2048}, {2047, 2047}, {-2048, 2047}});
  ASSERT_EQ(64u, r.samples.size());
  for (const Sample& s : r.samples) EXPECT_TRUE(s.sx >= 0 && s.sx <= 1 && s.sy >= 0 && s.sy <= 1);
  const LONG far = kPolygonCoordLimit + 1;
  EXPECT_TRUE(r.Scan(sp, {{-far, 0}, {4, 0}, {4, 4}, {0, 4}}).empty());
  EXPECT_TRUE(r.Scan(sp, {{0, 0}, {4, 0}, {4, far}, {0, 4}}).empty());
}

// A clip reaching past the destination is cut to it; source points outside the source plane
// are refused with an error-log line.
TEST(PolygonScanLoop, ClipAndSourceAreKeptInsideThePlanes) {
  Scanner r(10, 8, 6, 5);
  const RECT huge{-100, -100, 100, 100};
  r.Scan({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {{-30, -30}, {40, -30}, {40, 40}, {-30, 40}}, &huge);
  EXPECT_EQ(80u, r.samples.size());
  const RECT inverted{6, 2, 3, 5};
  EXPECT_TRUE(r.Scan({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {{0, 0}, {9, 0}, {9, 7}, {0, 7}}, &inverted).empty());

  ErrorLog.SetMode(1);
  EXPECT_TRUE(r.Scan({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {{0, 0}, {9, 0}, {9, 7}, {0, 7}}).empty());
  EXPECT_NE(std::string::npos, ErrorLog.GetLastMessage().find("PolygonScanLoop"));
  EXPECT_TRUE(r.Scan({{0, -1}, {5, 0}, {5, 4}, {0, 4}}, {{0, 0}, {9, 0}, {9, 7}, {0, 7}}).empty());
  EXPECT_EQ(80u, r.Scan({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {{0, 0}, {9, 0}, {9, 7}, {0, 7}}).size());
}

}  // namespace
