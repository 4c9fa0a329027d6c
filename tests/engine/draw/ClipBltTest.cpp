/*
 * Checks ClipBlt, which fits a blit into the destination plane and an optional clip rectangle. The
 * blit is a source rectangle placed at a destination position and optionally stretched to a given
 * size. ClipBlt fills a ClipRecord and returns 0, or 1 when no pixel is left. Walk replays a
 * record the way the drawing loops step through it, giving each destination pixel's source pixel,
 * and ClosedForm states the stretch rule directly. The later tests walk a clipped record against
 * the unclipped one, so clipping may never change which source pixel a visible destination pixel
 * shows.
 */
#include "engine/draw/ClipBlt.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// A valid surface whose rectangle starts at the origin and spans w by h; every other field stays
// zeroed.
SurfaceInfo Plane(int w, int h) {
  SurfaceInfo s{};
  s.bValid = 1;
  s.rcRect = {0, 0, w, h};
  return s;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The source pixel (column, line) each destination pixel shows, walked literally as a
// stretched or 1:1 loop walks the record.
std::map<std::pair<int, int>, std::pair<int, int>> Walk(const ClipRecord& r) {
  std::map<std::pair<int, int>, std::pair<int, int>> out;
  // The 1:1 case ignores the error terms: each pixel keeps its offset from the rectangle corners.
  if (r.bUnscaled) {
    for (int y = r.rcDst.top; y < r.rcDst.bottom; ++y)
      for (int x = r.rcDst.left; x < r.rcDst.right; ++x)
        out[{x, y}] = {r.rcSrc.left + x - r.rcDst.left, r.rcSrc.top + y - r.rcDst.top};
    return out;
  }
  int line = r.rcSrc.top;
  int errY = r.nErrY;
  for (int y = r.rcDst.top; y < r.rcDst.bottom; ++y) {
    // The line advances by nStepY each row, plus one more whenever the accumulated error reaches
    // zero. The carry is taken before the row is read and nDenY is paid back after it, the same
    // order as the column walk below.
    errY += r.nRemY;
    const bool cy = errY >= 0;
    if (cy) ++line;
    int col = r.rcSrc.left;
    int errX = r.nErrX;
    for (int x = r.rcDst.left; x < r.rcDst.right; ++x) {
      errX += r.nRemX;
      const bool c = errX >= 0;
      if (c) ++col;
      out[{x, y}] = {col, line};
      col += r.nStepX;
      if (c) errX -= r.nDenX;
    }
    line += r.nStepY;
    if (cy) errY -= r.nDenY;
  }
  return out;
}

// Column (or line) i of an unclipped stretch of sw pixels over dw is (i*sw + max(r,1) - 1) / dw,
// with r = sw % dw. For 2 over 3, r = 2 gives (0+1)/3 = 0, (2+1)/3 = 1 and (4+1)/3 = 1, the {0, 1,
// 1} of StretchExamples. An exact ratio such as 4 over 2 has r = 0 and gives 2i.
int ClosedForm(int i, int sw, int dw) {
  const int r = sw % dw;
  return (i * sw + (r > 0 ? r : 1) - 1) / dw;
}

TEST(ClipBlt, WholePlaneIsUnscaled) {
  SurfaceInfo d = Plane(20, 10), s = Plane(20, 10);
  ClipRecord r{};
  // With no source rectangle, size or clip, the whole source is drawn 1:1 and the clip is the
  // destination plane.
  ASSERT_EQ(0, ClipBlt(&d, &s, 0, 0, &r, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, r.bUnscaled);
  EXPECT_TRUE(SameRect(r.rcSrc, RECT{0, 0, 20, 10}));
  EXPECT_TRUE(SameRect(r.rcDst, RECT{0, 0, 20, 10}));
  EXPECT_TRUE(SameRect(r.rcClip, RECT{0, 0, 20, 10}));
}

struct UnscaledCase {
  const char* name;
  int x, y;
  RECT src;
  RECT* clip;
  RECT wantSrc, wantDst;
};

TEST(ClipBlt, UnscaledClipsEverySide) {
  SurfaceInfo d = Plane(10, 8), s = Plane(16, 16);
  RECT inner = {2, 1, 7, 6};
  // The destination is 10x8. In the "left" case a 4-wide source at x = -3 loses three columns, so
  // the source left moves from 4 to 7 and one column is left at destination 0..1. With a zero
  // offset, as in the clip case, the source and destination rectangles stay equal.
  const UnscaledCase cases[] = {
      {"left", -3, 0, {4, 4, 8, 8}, nullptr, {7, 4, 8, 8}, {0, 0, 1, 4}},
      {"top", 0, -2, {4, 4, 8, 8}, nullptr, {4, 6, 8, 8}, {0, 0, 4, 2}},
      {"right", 8, 0, {4, 4, 8, 8}, nullptr, {4, 4, 6, 8}, {8, 0, 10, 4}},
      {"bottom", 0, 6, {4, 4, 8, 8}, nullptr, {4, 4, 8, 6}, {0, 6, 4, 8}},
      {"all four by clip", 0, 0, {0, 0, 10, 8}, &inner, {2, 1, 7, 6}, {2, 1, 7, 6}},
      {"inside", 3, 2, {1, 1, 4, 3}, nullptr, {1, 1, 4, 3}, {3, 2, 6, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClipRecord r{};
    ASSERT_EQ(0, ClipBlt(&d, &s, c.x, c.y, &r, &c.src, nullptr, c.clip));
    EXPECT_EQ(1, r.bUnscaled);
    EXPECT_TRUE(SameRect(r.rcSrc, c.wantSrc)) << r.rcSrc.left << "," << r.rcSrc.top << "," << r.rcSrc.right << "," << r.rcSrc.bottom;
    EXPECT_TRUE(SameRect(r.rcDst, c.wantDst)) << r.rcDst.left << "," << r.rcDst.top << "," << r.rcDst.right << "," << r.rcDst.bottom;
  }
}

TEST(ClipBlt, SizeEqualToSourceIsUnscaled) {
  SurfaceInfo d = Plane(10, 10), s = Plane(10, 10);
  RECT src = {1, 1, 5, 4};
  // A size equal to the source rectangle's 4 x 3 takes the 1:1 path, not the stretch.
  int size[2] = {4, 3};
  ClipRecord r{};
  ASSERT_EQ(0, ClipBlt(&d, &s, 2, 2, &r, &src, size, nullptr));
  EXPECT_EQ(1, r.bUnscaled);
  EXPECT_TRUE(SameRect(r.rcDst, RECT{2, 2, 6, 5}));
}

TEST(ClipBlt, NothingLeft) {
  SurfaceInfo d = Plane(10, 10), s = Plane(10, 10);
  RECT inverted = {5, 0, 3, 10};
  RECT backwards = {6, 0, 2, 4};
  int zeroW[2] = {0, 5};
  int negH[2] = {5, -2};
  ClipRecord r{};
  // Every call here leaves nothing to draw. The causes are an empty or negative size, a source or
  // clip whose right lies left of its left, or a position that puts the blit wholly past an edge.
  // At -30 the 30-wide blit ends exactly at column 0.
  EXPECT_EQ(1, ClipBlt(&d, &s, 0, 0, &r, nullptr, zeroW, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, 0, 0, &r, nullptr, negH, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, 0, 0, &r, &backwards, nullptr, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, 0, 0, &r, nullptr, nullptr, &inverted));
  EXPECT_EQ(1, ClipBlt(&d, &s, 10, 0, &r, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, -10, 0, &r, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, 0, 10, &r, nullptr, nullptr, nullptr));
  int big[2] = {30, 30};
  EXPECT_EQ(1, ClipBlt(&d, &s, -30, 0, &r, nullptr, big, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, 10, 0, &r, nullptr, big, nullptr));
}

TEST(ClipBlt, ClipIsCutToThePlane) {
  SurfaceInfo d = Plane(10, 10), s = Plane(20, 20);
  RECT huge = {-100, -100, 100, 100};
  ClipRecord r{};
  // A clip far past the plane is cut to the plane itself, and the position -5 shifts the source
  // rectangle in by five on both axes.
  ASSERT_EQ(0, ClipBlt(&d, &s, -5, -5, &r, nullptr, nullptr, &huge));
  EXPECT_TRUE(SameRect(r.rcClip, RECT{0, 0, 10, 10}));
  EXPECT_TRUE(SameRect(r.rcDst, RECT{0, 0, 10, 10}));
  EXPECT_TRUE(SameRect(r.rcSrc, RECT{5, 5, 15, 15}));
}

TEST(ClipBlt, StretchTwoToFourClippedLeft) {
  SurfaceInfo d = Plane(10, 10), s = Plane(2, 1);
  int size[2] = {4, 1};
  ClipRecord r{};
  // Unclipped, 2 columns over 4 pixels give columns 0, 0, 1, 1 at x = -1..2. After losing the
  // first pixel, the walk must start with error -3 and show 0, 1, 1.
  ASSERT_EQ(0, ClipBlt(&d, &s, -1, 0, &r, nullptr, size, nullptr));
  EXPECT_EQ(0, r.bUnscaled);
  EXPECT_EQ(0, r.rcDst.left);
  EXPECT_EQ(0, r.rcSrc.left);
  EXPECT_EQ(-3, r.nErrX);
  auto m = Walk(r);
  EXPECT_EQ(0, (m[{0, 0}].first));
  EXPECT_EQ(1, (m[{1, 0}].first));
  EXPECT_EQ(1, (m[{2, 0}].first));
}

TEST(ClipBlt, StretchExamples) {
  struct Ex {
    int sw, dw;
    std::vector<int> cols;
  };
  // Each entry lists the source column of every destination pixel, and each agrees with
  // ClosedForm. For 3 over 4, r = 3 gives 2/4, 5/4, 8/4 and 11/4, which are 0, 1, 2 and 2.
  const Ex examples[] = {{2, 4, {0, 0, 1, 1}}, {1, 3, {0, 0, 0}}, {2, 3, {0, 1, 1}}, {3, 4, {0, 1, 2, 2}},
                         {3, 2, {0, 1}},       {4, 2, {0, 2}},    {5, 2, {0, 2}}};
  for (const auto& e : examples) {
    SCOPED_TRACE(std::to_string(e.sw) + " to " + std::to_string(e.dw));
    SurfaceInfo d = Plane(10, 10), s = Plane(e.sw, 2);
    int size[2] = {e.dw, 3};  // height 2 to 3 keeps it a stretch even when widths agree
    ClipRecord r{};
    ASSERT_EQ(0, ClipBlt(&d, &s, 0, 0, &r, nullptr, size, nullptr));
    auto m = Walk(r);
    for (int i = 0; i < e.dw; ++i) EXPECT_EQ(e.cols[i], (m[{i, 0}].first)) << "pixel " << i;
  }
  SurfaceInfo d = Plane(10, 10), s = Plane(4, 1);
  int size[2] = {2, 2};
  ClipRecord r{};
  // A 4-to-2 shrink divides exactly, so each pixel skips two columns with no remainder to carry.
  ASSERT_EQ(0, ClipBlt(&d, &s, 0, 0, &r, nullptr, size, nullptr));
  EXPECT_EQ(2, r.nStepX);
  EXPECT_EQ(0, r.nRemX);
}

TEST(ClipBlt, StretchKeepsRightAndBottomOfSource) {
  SurfaceInfo d = Plane(10, 10), s = Plane(8, 8);
  RECT src = {1, 2, 5, 6};
  int size[2] = {8, 8};
  ClipRecord r{};
  // Only 5 of the 8 stretched columns and rows fit before the plane edge at 10. Cutting the
  // destination there leaves the source's right and bottom as given, because the walk is driven by
  // rcDst.
  ASSERT_EQ(0, ClipBlt(&d, &s, 5, 5, &r, &src, size, nullptr));
  EXPECT_EQ(5, r.rcSrc.right);
  EXPECT_EQ(6, r.rcSrc.bottom);
  EXPECT_TRUE(SameRect(r.rcDst, RECT{5, 5, 10, 10}));
}

TEST(ClipBlt, HorizontallyUnscaledStretchCatchesUp) {
  SurfaceInfo d = Plane(10, 10), s = Plane(4, 2);
  int size[2] = {4, 5};
  ClipRecord r{};
  // The widths agree but the heights differ, so the record takes the stretch walk. The pixel
  // clipped off at x = -1 must still move the column on, so destination 0 shows source column 1.
  ASSERT_EQ(0, ClipBlt(&d, &s, -1, 0, &r, nullptr, size, nullptr));
  EXPECT_EQ(0, r.bUnscaled);
  auto m = Walk(r);
  EXPECT_EQ(1, (m[{0, 0}].first));
}

// Every visible pixel of a clipped blit shows what the unclipped blit shows there, and
// that is the closed form of the stretch rule.
TEST(ClipBlt, ClippedShowsSamePixelsAsUnclipped) {
  // Sweeps every source and destination width from 1 to 12 on a 200x200 plane at (50, 60), where
  // nothing is cut. It first checks that the unclipped walk covers dw*dw pixels, each as
  // ClosedForm says.
  SurfaceInfo big = Plane(200, 200);
  for (int sw = 1; sw <= 12; ++sw)
    for (int dw = 1; dw <= 12; ++dw) {
      SurfaceInfo s = Plane(sw, sw);
      int size[2] = {dw, dw};
      ClipRecord full{};
      ASSERT_EQ(0, ClipBlt(&big, &s, 50, 60, &full, nullptr, size, nullptr));
      auto ref = Walk(full);
      ASSERT_EQ(size_t(dw * dw), ref.size());
      for (auto& [dst, src] : ref) {
        ASSERT_EQ(ClosedForm(dst.first - 50, sw, dw), src.first) << sw << "->" << dw;
        ASSERT_EQ(ClosedForm(dst.second - 60, sw, dw), src.second) << sw << "->" << dw;
      }
      // cr steps by 3 from cl, so empty clips (cl == cr) are hit too. The clip's top moves down by
      // cl/2, so the pixel count is (cr - cl) * (dw - cl/2).
      for (int cl = 0; cl <= dw; ++cl)
        for (int cr = cl; cr <= dw; cr += 3) {
          // Clip by a rectangle and, separately, by the plane edge (negative position).
          RECT clip = {50 + cl, 60 + cl / 2, 50 + cr, 60 + dw};
          ClipRecord r{};
          const int res = ClipBlt(&big, &s, 50, 60, &r, nullptr, size, &clip);
          if (cl >= cr) {
            EXPECT_EQ(1, res);
            continue;
          }
          ASSERT_EQ(0, res);
          auto got = Walk(r);
          EXPECT_EQ(size_t((cr - cl) * (dw - cl / 2)), got.size());
          for (auto& [dst, src] : got) ASSERT_EQ(ref[dst], src) << sw << "->" << dw << " clip " << cl << "," << cr;
        }
      // A position of -k hides k columns and k rows at the plane edge. Each remaining pixel is
      // compared with the reference pixel k further in, shifted by the reference's (50, 60).
      for (int k = 1; k < dw; ++k) {
        ClipRecord r{};
        ASSERT_EQ(0, ClipBlt(&big, &s, -k, -k, &r, nullptr, size, nullptr));
        auto got = Walk(r);
        for (auto& [dst, src] : got) {
          auto want = ref[{dst.first + k + 50, dst.second + k + 60}];
          ASSERT_EQ(want, src) << sw << "->" << dw << " at -" << k;
        }
      }
    }
}

// A source rectangle reaching past its plane shows only the pixels that exist, each at the
// place it has in the whole blit; nothing outside the plane is ever walked.
TEST(ClipBlt, SourceOutsidePlaneIsCut) {
  // Source rectangles from -4 up to 10 on a 6x6 plane are drawn 1:1 (dw 0) or stretched. The
  // reference draws the same rectangle shifted by 10 from a 40x40 plane, where it lies wholly
  // inside. Subtracting 10 from a reference source pixel gives what the 6x6 plane should show, and
  // any pixel whose source falls outside 0..5 must not be drawn.
  SurfaceInfo d = Plane(100, 100);
  SurfaceInfo s = Plane(6, 6);
  SurfaceInfo roomy = Plane(40, 40);
  for (int sl = -4; sl <= 4; sl += 2)
    for (int sr = 3; sr <= 10; sr += 3)
      for (int dw : {1, 3, 8, 16, 0}) {
        if (sr <= sl) continue;
        RECT src = {sl, sl, sr, sr};
        const int sw = sr - sl;
        int size[2] = {dw ? dw : sw, dw ? dw : sw};
        // The same blit from a plane that holds the rectangle, shifted into place.
        RECT shifted = {src.left + 10, src.top + 10, src.right + 10, src.bottom + 10};
        ClipRecord ref{};
        ASSERT_EQ(0, ClipBlt(&d, &roomy, 20, 20, &ref, &shifted, size, nullptr));
        auto want = Walk(ref);
        ClipRecord r{};
        const int res = ClipBlt(&d, &s, 20, 20, &r, &src, size, nullptr);
        // A result of 1 counts as drawing nothing.
        auto got = res == 0 ? Walk(r) : decltype(want){};
        size_t inside = 0;
        for (auto& [dst, wsrc] : want) {
          const int c = wsrc.first - 10, l = wsrc.second - 10;
          if (c < 0 || c >= 6 || l < 0 || l >= 6) {
            EXPECT_EQ(0u, got.count(dst));
            continue;
          }
          ++inside;
          ASSERT_EQ(1u, got.count(dst)) << sl << " " << sr << " " << dw;
          EXPECT_EQ(std::make_pair(c, l), got[dst]);
        }
        EXPECT_EQ(inside, got.size());
      }
}

TEST(ClipBlt, ExtremePositionsDoNotOverflow) {
  SurfaceInfo d = Plane(10, 10), s = Plane(10, 10);
  ClipRecord r{};
  // Positions near INT_MAX must be rejected without the edge arithmetic wrapping round. A size of
  // INT_MAX placed at -2^30 must still map every visible column into the 10-wide source.
  EXPECT_EQ(1, ClipBlt(&d, &s, 0x7FFFFFF0, 0, &r, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, ClipBlt(&d, &s, -0x7FFFFFF0, 0, &r, nullptr, nullptr, nullptr));
  int size[2] = {0x7FFFFFFF, 0x7FFFFFFF};
  ASSERT_EQ(0, ClipBlt(&d, &s, -0x40000000, -0x40000000, &r, nullptr, size, nullptr));
  auto m = Walk(r);
  for (auto& [dst, src] : m) {
    EXPECT_GE(src.first, 0);
    EXPECT_LT(src.first, 10);
  }
}

}  // namespace
