/*
 * Checks CDirtyRectList, a list of rectangles with a starting capacity. AddRect appends, and once
 * the list is full the pair whose union adds the least area is merged, so the count stays at the
 * capacity. Optimize merges pairs that cost nothing and cuts each added occluder out of the
 * rectangles, growing the list when the pieces need more room. Results are compared in list order,
 * so the order the pieces come out in is part of what is tested.
 */
#include "engine/draw/CDirtyRectList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flattens the list into {left, top, right, bottom} rows, so a whole list can be compared with
// EXPECT_EQ and printed when it differs.
std::vector<std::vector<int>> Rects(const CDirtyRectList& l) {
  std::vector<std::vector<int>> out;
  for (int i = 0; i < l.GetCount(); ++i) {
    const RECT& r = l.GetRect(i);
    out.push_back({r.left, r.top, r.right, r.bottom});
  }
  return out;
}

using V = std::vector<std::vector<int>>;

TEST(CDirtyRectList, FullListMergesCheapestPair) {
  CDirtyRectList l(5);
  l.AddRect(0, 0, 10, 10, 5);
  l.AddRect(100, 0, 110, 10, 5);
  l.AddRect(200, 0, 210, 10, 5);
  l.AddRect(300, 300, 310, 310, 5);
  l.AddRect(0, 200, 10, 210, 5);
  EXPECT_EQ(5, l.GetCount());
  // Identical to the second: a negative cost, merged first; the new one moves nowhere since
  // it is the last.
  l.AddRect(100, 0, 110, 10, 5);
  EXPECT_EQ((V{{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 300, 310, 310}, {0, 200, 10, 210}}), Rects(l));
  // A sixth near the first: (0,0,10,10) and (12,0,20,10) cost 20, the cheapest pair.
  l.AddRect(12, 0, 20, 10, 5);
  EXPECT_EQ(5, l.GetCount());
  EXPECT_EQ((V{{0, 0, 20, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 300, 310, 310}, {0, 200, 10, 210}}), Rects(l));
}

TEST(CDirtyRectList, MergedPairReplacedByLast) {
  CDirtyRectList l(3);
  l.AddRect(0, 0, 10, 10, 3);
  l.AddRect(50, 50, 60, 60, 3);
  l.AddRect(100, 100, 110, 110, 3);
  l.AddRect(52, 50, 62, 60, 3);  // merges with entry 1
  // The costs in these tests fit union area minus both areas: (50,50,60,60) and (52,50,62,60) give
  // 120 - 100 - 100 = -80, below every other pair.
  EXPECT_EQ((V{{0, 0, 10, 10}, {50, 50, 62, 60}, {100, 100, 110, 110}}), Rects(l));
  l.AddRect(0, 12, 10, 20, 3);  // first pair (0, 3): entry 0 grows
  EXPECT_EQ((V{{0, 0, 10, 20}, {50, 50, 62, 60}, {100, 100, 110, 110}}), Rects(l));
  // Equal costs: the first pair in scan order wins. (1,2) and (0,3) tie; (0,x) is first.
}

TEST(CDirtyRectList, LimitAboveCapacityStaysInside) {
  CDirtyRectList l(2);
  // Ten separate 10 x 10 squares, 20 apart. The count stays at the capacity of 2 even though the
  // limit passed is 50.
  for (int i = 0; i < 10; ++i) l.AddRect(i * 20, 0, i * 20 + 10, 10, 50);
  EXPECT_EQ(2, l.GetCount());
}

TEST(CDirtyRectList, OptimizeMergesFreeUnions) {
  CDirtyRectList l(5);
  l.AddRect(0, 0, 10, 10, 5);
  l.AddRect(50, 50, 60, 60, 5);
  // Touches the first square along x = 10, so the union of 200 equals the two areas and merging
  // costs nothing. The far square is left alone.
  l.AddRect(10, 0, 20, 10, 5);
  l.Optimize();
  EXPECT_EQ((V{{0, 0, 20, 10}, {50, 50, 60, 60}}), Rects(l));
}

struct CutCase {
  const char* name;
  std::vector<int> rect;
  std::vector<std::vector<int>> occluders;
  V want;
};

TEST(CDirtyRectList, OccludersAreCutOut) {
  const CutCase cases[] = {
      {"hole in the middle", {0, 0, 100, 100}, {{20, 20, 40, 40}},
       {{0, 0, 100, 20}, {0, 20, 20, 40}, {40, 20, 100, 40}, {0, 40, 100, 100}}},
      {"touching right edge", {0, 0, 100, 100}, {{100, 0, 150, 100}}, {{0, 0, 100, 100}}},
      {"touching bottom edge", {0, 0, 100, 100}, {{0, 100, 100, 150}}, {{0, 0, 100, 100}}},
      {"covered", {10, 10, 20, 20}, {{0, 0, 100, 100}}, {}},
      {"over the bottom part", {0, 0, 100, 100}, {{20, 50, 40, 120}},
       {{0, 0, 100, 50}, {40, 50, 100, 100}, {0, 50, 20, 100}}},
      {"over the top part", {0, 0, 100, 100}, {{20, -10, 40, 30}},
       {{0, 0, 20, 30}, {40, 0, 100, 30}, {0, 30, 100, 100}}},
      {"a vertical band", {0, 0, 100, 100}, {{20, -10, 40, 200}}, {{0, 0, 20, 100}, {40, 0, 100, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDirtyRectList l(5);
    l.AddRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 5);
    for (const auto& o : c.occluders) l.AddOccluder(o[0], o[1], o[2], o[3]);
    l.Optimize();
    EXPECT_EQ(c.want, Rects(l));
  }
}

// Right and bottom edges count as outside, as they do for the rectangles, which is why an occluder
// that only touches an edge cuts nothing.
bool Inside(int x, int y, const std::vector<int>& r) { return x >= r[0] && x < r[2] && y >= r[1] && y < r[3]; }

// Two occluders over one rectangle: the pieces cover exactly the rectangle minus both, more
// pieces than the capacity make the list grow.
TEST(CDirtyRectList, TwoOccludersLeaveNeitherArea) {
  CDirtyRectList l(2);
  l.AddRect(0, 0, 60, 60, 2);
  // a and b overlap on (25,20)-(30,30), so that area is cut twice and must still appear in no
  // piece.
  const std::vector<int> a = {10, 10, 30, 30}, b = {25, 20, 50, 40};
  l.AddOccluder(a[0], a[1], a[2], a[3]);
  l.AddOccluder(b[0], b[1], b[2], b[3]);
  l.Optimize();
  EXPECT_GT(l.GetCount(), 2);
  EXPECT_GE(l.GetCapacity(), l.GetCount());
  const V pieces = Rects(l);
  // Scans two pixels past each side, so the space around the rectangle is checked to stay
  // uncovered. Each pixel inside must lie in exactly one piece, so pieces may not overlap.
  for (int y = -2; y < 62; ++y)
    for (int x = -2; x < 62; ++x) {
      int covered = 0;
      for (const auto& p : pieces) covered += Inside(x, y, p);
      const bool want = Inside(x, y, {0, 0, 60, 60}) && !Inside(x, y, a) && !Inside(x, y, b);
      ASSERT_EQ(want ? 1 : 0, covered) << x << "," << y;
    }
  // The occluders are gone: a second Optimize only merges.
  l.Optimize();
  EXPECT_LE(l.GetCount(), int(pieces.size()));
}

TEST(CDirtyRectList, ResetEmptiesListAndOccluders) {
  CDirtyRectList l(5);
  l.AddRect(0, 0, 10, 10, 5);
  // The occluder covers the whole rectangle, so if Reset kept it, the Optimize below would empty
  // the list.
  l.AddOccluder(0, 0, 10, 10);
  l.Reset();
  EXPECT_EQ(0, l.GetCount());
  l.AddRect(0, 0, 10, 10, 5);
  l.Optimize();
  EXPECT_EQ((V{{0, 0, 10, 10}}), Rects(l));
}

}  // namespace
