// The rotate-and-zoom blits on planes: the quadrilateral a position, angle, zoom and pivot
// give, the plane's RotateBlt and PolygonBlt, the draw-target RotateBlendBlt and RotateAddBlt
// with their polygon forms; result codes and locking.
#include "AddSubTestScreen.h"

#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/rotate/RotateAddBlt.h"
#include "engine/draw/effects/rotate/RotateBlendBlt.h"
#include "engine/draw/effects/rotate/PolygonScanLoop.h"
#include "engine/draw/effects/rotate/RotateQuad.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "platform/ddraw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using S = AddSubTestScreen;

using Points = std::vector<std::pair<int, int>>;
Points Pts(const POINT* p) {
  Points out;
  for (int i = 0; i < 4; ++i) out.push_back({p[i].x, p[i].y});
  return out;
}

class RotateQuadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, src.CreateMemorySurface(4, 3, 12));
    ASSERT_EQ(0, wide.CreateMemorySurface(128, 128, 12));
  }
  RotateQuad Make(CFastPlane& p, const RECT* r, int x, int y, int angle, int zoom, int anchor) {
    RotateQuad q{};
    EXPECT_TRUE(MakeRotateQuad(&p, r, x, y, angle, zoom, anchor, q));
    return q;
  }
  CFastPlane src, wide;
};

// Shows where the corners land with no turn. The source corners name the last pixel, (3, 2). The
// destination corners reach one past it, (x + 4, y + 3).
TEST_F(RotateQuadTest, UnturnedBoxReachesOnePastItsLastPixel) {
  const RotateQuad q = Make(src, nullptr, 10, 20, 0, 0x10000, eRotateAnchor_TopLeft);
  EXPECT_EQ((Points{{0, 0}, {3, 0}, {3, 2}, {0, 2}}), Pts(q.src));
  EXPECT_EQ((Points{{10, 20}, {14, 20}, {14, 23}, {10, 23}}), Pts(q.dst));
  const RECT r{1, 1, 4, 3};
  // Zoom 0x20000 doubles the 3 x 2 rectangle to 6 x 4. With no turn the pivot changes nothing, so
  // even the centre code leaves the box starting at (x, y).
  const RotateQuad q2 = Make(src, &r, -5, 7, 0, 0x20000, eRotateAnchor_Center);
  EXPECT_EQ((Points{{1, 1}, {3, 1}, {3, 2}, {1, 2}}), Pts(q2.src));
  EXPECT_EQ((Points{{-5, 7}, {1, 7}, {1, 11}, {-5, 11}}), Pts(q2.dst));
}

// A quarter turn maps each corner (cx, cy) to (px - (cy - py), py + (cx - px)): clockwise on
// the screen, about the pivot of each code.
TEST_F(RotateQuadTest, QuarterTurnAboutEveryPivot) {
  // Codes 0 to 3 pivot on the box corners. Any other code, including -1 and 1000, pivots on (x + W
  // / 2, y + H / 2), which is (x + 2, y + 1) for this 4 x 3 box. Worked case: code 0, corner 1 at
  // (14, 20) goes to (10 - 0, 20 + 4) = (10, 24).
  const int W = 4, H = 3, x = 10, y = 20;
  struct Case {
    int anchor, px, py;
  } cases[] = {{0, x, y},         {1, x + W, y},     {2, x, y + H},        {3, x + W, y + H},
               {4, x + 2, y + 1}, {5, x + 2, y + 1}, {-1, x + 2, y + 1}, {1000, x + 2, y + 1}};
  const POINT box[4] = {{x, y}, {x + W, y}, {x + W, y + H}, {x, y + H}};
  for (const Case& c : cases)
    for (int angle : {128, 128 + 512, 128 - 1024}) {
      const RotateQuad q = Make(src, nullptr, x, y, angle, 0x10000, c.anchor);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.px - (box[i].y - c.py), q.dst[i].x) << "anchor " << c.anchor << " corner " << i;
        EXPECT_EQ(c.py + (box[i].x - c.px), q.dst[i].y) << "anchor " << c.anchor << " corner " << i;
      }
    }
}

// 0 and 512 are the same angle, and so are 384 and -128.
TEST_F(RotateQuadTest, AnglesWrapAndEighthTurnsTruncate) {
  EXPECT_EQ(Pts(Make(src, nullptr, 3, 4, 0, 0x10000, 4).dst), Pts(Make(src, nullptr, 3, 4, 512, 0x10000, 4).dst));
  EXPECT_EQ(Pts(Make(src, nullptr, 3, 4, 384, 0x10000, 4).dst), Pts(Make(src, nullptr, 3, 4, -128, 0x10000, 4).dst));
  // 0x80000007 differs from 7 by 2^31, a multiple of 512, so a negative int with those low bits
  // still wraps to 7.
  EXPECT_EQ(Pts(Make(src, nullptr, 3, 4, 7, 0x10000, 4).dst),
            Pts(Make(src, nullptr, 3, 4, int(0x80000007u), 0x10000, 4).dst));
  // An eighth turn about the top-left: (10, 0) becomes (10 x 46340 >> 16) twice = (7, 7).
  const RECT r{0, 0, 4, 3};
  const RotateQuad q = Make(src, &r, 0, 0, 64, 0x28000, eRotateAnchor_TopLeft);  // W = 10
  // Corner 1 is the top-right, 10 units right of the top-left pivot once zoomed 2.5 times.
  EXPECT_EQ(7, q.dst[1].x);
  EXPECT_EQ(7, q.dst[1].y);
}

TEST_F(RotateQuadTest, ZoomedSizesRoundAndHalveWithSign) {
  RotateQuad q{};
  // Zoom 0 gives no box at all, and the call reports failure.
  EXPECT_FALSE(MakeRotateQuad(&src, nullptr, 0, 0, 0, 0, 0, q));
  EXPECT_FALSE(MakeRotateQuad(&src, nullptr, 0, 0, 0, 0x100, 0, q));  // 4 / 256 rounds to 0
  // The 128-pixel plane at 1/256 is 0.5 each way, which rounds up to a 1 x 1 box.
  const RotateQuad one = Make(wide, nullptr, 0, 0, 0, 0x100, 0);       // 128 / 256 rounds up to 1
  EXPECT_EQ((Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Pts(one.dst));
  // Odd width 5 pivots on x + 2; the negative width -5 on x - 3.
  const RECT r5{0, 0, 5, 5};
  // With zoom 1 and a quarter turn about the centre, corner 0 (0, 0) goes to (2 - (0 - 2), ...) =
  // (4, ...).
  const RotateQuad odd = Make(wide, &r5, 0, 0, 128, 0x10000, 4);
  EXPECT_EQ(2 - (0 - 2), odd.dst[0].x);
  // A negative zoom gives a width and height of -5, which halve to -3 rather than -2. The pivot is
  // therefore (-3, -3), and corner 0 lands at (-6, 0).
  const RotateQuad neg = Make(wide, &r5, 0, 0, 128, -0x10000, 4);
  EXPECT_EQ(-3 - (0 - -3), neg.dst[0].x);
  EXPECT_EQ(-3 + (0 - -3), neg.dst[0].y);
}

// A source rectangle reaching past the plane is cut to it; one wholly outside draws nothing.
// A zoom far too large gives far corners, not wrapped ones.
TEST_F(RotateQuadTest, SourceRectangleAndHugeZoomsStaySafe) {
  const RECT past{2, -3, 9, 2};
  // {2, -3, 9, 2} is cut to columns 2..3 and rows 0..1, a 2 x 2 area. Its top-right destination
  // corner is therefore x = 2.
  const RotateQuad q = Make(src, &past, 0, 0, 0, 0x10000, 0);
  EXPECT_EQ((Points{{2, 0}, {3, 0}, {3, 1}, {2, 1}}), Pts(q.src));
  EXPECT_EQ(2, q.dst[1].x);
  RotateQuad none{};
  const RECT outside{5, 0, 9, 3};
  EXPECT_FALSE(MakeRotateQuad(&src, &outside, 0, 0, 0, 0x10000, 0, none));
  const RECT inverted{3, 2, 1, 1};
  EXPECT_FALSE(MakeRotateQuad(&src, &inverted, 0, 0, 0, 0x10000, 0, none));
  const RotateQuad huge = Make(src, nullptr, 0x7FFFFF00, 0, 77, 0x7FFFFFFF, 3);
  // Starting near INT_MAX and zoomed by 0x7FFFFFFF, every corner must stay past the coordinate
  // limit rather than wrap round to a small or negative value.
  for (const POINT& p : huge.dst) EXPECT_GT(p.x, kPolygonCoordLimit);
}

// ---- On planes ----------------------------------------------------------------------------

class RotateOnPlanes : public ::testing::Test {
 protected:
  // The blend tables are built once, before any test of this fixture runs.
  static void SetUpTestSuite() { BuildBlendTables(); }
  void SetUp() override {
    ASSERT_EQ(0, src.CreateMemorySurface(4, 3, 12));
    ASSERT_EQ(0, dst.CreateMemorySurface(12, 10, 12));
    // The key RGB(1, 2, 3) matches none of the pixels written below, so the expected pictures
    // count every source pixel as drawn.
    ASSERT_EQ(0, src.SetColorKeyRGB(RGB(1, 2, 3)));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) S::Write(src, x, y, 0xFF000000u | uint32_t(0x10 * (y + 1) + x) << 8);
    // An opaque black background makes every pixel a blit touches stand out.
    S::FillValue(dst, 0xFF000000u);
    // The draw-target forms (RotateBlendBlt, RotateAddBlt and the polygon ones) draw into
    // g_lpDrawTarget. TearDown resets it so it never outlives dst.
    g_lpDrawTarget = &dst;
  }
  void TearDown() override { g_lpDrawTarget = nullptr; }

  // The 4 x 3 source unturned at (x, y): five columns reading 0, 0, 1, 2, 3 and four rows
  // reading 0, 1, 1, 2; nothing else changed.
  void ExpectUnturnedBox(int x, int y, const char* what) {
    // The box is 5 x 4 for a 4 x 3 source because it reaches one past the last pixel. Column 0 and
    // row 1 are each sampled twice.
    const int cols[5] = {0, 0, 1, 2, 3}, rows[4] = {0, 1, 1, 2};
    for (int Y = 0; Y < 10; ++Y)
      for (int X = 0; X < 12; ++X) {
        const int i = X - x, j = Y - y;
        const uint32_t want = (i >= 0 && i < 5 && j >= 0 && j < 4)
                                  ? 0xFF000000u | uint32_t(0x10 * (rows[j] + 1) + cols[i]) << 8
                                  : 0xFF000000u;
        ASSERT_EQ(want, S::Read(dst, X, Y)) << what << " at " << X << ", " << Y;
      }
  }
  // The same source turned a quarter about the centre of its box at (3, 2): the box x 3..6,
  // y 1..5, the source columns running down (0, 1, 2, 2, 3) and its rows running left (2, 1,
  // 0, 0).
  void ExpectQuarterTurn(const char* what) {
    // About the pivot (5, 3), corner (3, 2) goes to (6, 1) and (7, 5) goes to (3, 5), giving the
    // box x 3..6, y 1..5.
    const int cols[5] = {0, 1, 2, 2, 3}, rows[4] = {2, 1, 0, 0};
    for (int Y = 0; Y < 10; ++Y)
      for (int X = 0; X < 12; ++X) {
        // The turn swaps the axes: the screen column X picks the source row and the screen row Y
        // picks the source column.
        const int i = X - 3, j = Y - 1;
        const uint32_t want = (i >= 0 && i < 4 && j >= 0 && j < 5)
                                  ? 0xFF000000u | uint32_t(0x10 * (rows[i] + 1) + cols[j]) << 8
                                  : 0xFF000000u;
        ASSERT_EQ(want, S::Read(dst, X, Y)) << what << " at " << X << ", " << Y;
      }
  }
  CFastPlane src, dst;
};

TEST_F(RotateOnPlanes, QuarterTurnAboutTheCentre) {
  EXPECT_EQ(eBlt_OK, dst.RotateBlt(&src, 3, 2, 128, 0x10000, eRotateAnchor_Center));
  ExpectQuarterTurn("RotateBlt");
  S::FillValue(dst, 0xFF000000u);
  // All three calls expect the same picture. At ratio 255 for the blend and 511 for the add, over
  // opaque black, each drawn pixel ends as the source value. The add's angle 128 - 512 wraps to
  // the same quarter turn.
  EXPECT_EQ(eBlt_OK, RotateBlendBlt(&src, 3, 2, 255, 128, 0x10000, eRotateAnchor_Center));
  ExpectQuarterTurn("RotateBlendBlt");
  S::FillValue(dst, 0xFF000000u);
  EXPECT_EQ(eBlt_OK, RotateAddBlt(&src, 3, 2, 511, 128 - 512, 0x10000, eRotateAnchor_Center));
  ExpectQuarterTurn("RotateAddBlt");
}

TEST_F(RotateOnPlanes, EveryRotateBltCoversTheUnturnedBoxPlusOne) {
  EXPECT_EQ(eBlt_OK, dst.RotateBlt(&src, 3, 2, 0, 0x10000, eRotateAnchor_TopLeft));
  ExpectUnturnedBox(3, 2, "RotateBlt");
  S::FillValue(dst, 0xFF000000u);
  // Angles 512 and -1024 are whole turns, so these draw the unturned box.
  EXPECT_EQ(eBlt_OK, RotateBlendBlt(&src, 1, 4, 255, 512, 0x10000, eRotateAnchor_TopLeft));
  ExpectUnturnedBox(1, 4, "RotateBlendBlt");
  S::FillValue(dst, 0xFF000000u);
  EXPECT_EQ(eBlt_OK, RotateAddBlt(&src, 6, 0, 255, -1024, 0x10000, eRotateAnchor_TopLeft));
  ExpectUnturnedBox(6, 0, "RotateAddBlt");
  // Corners far out of reach draw nothing.
  S::FillValue(dst, 0xFF000000u);
  // Corners this far out leave no pixel inside the 12 x 10 plane, yet the call still answers OK.
  EXPECT_EQ(eBlt_OK, dst.RotateBlt(&src, 0x7FFFFF00, 0, 77, 0x7FFFFFFF, eRotateAnchor_BottomRight));
  EXPECT_EQ(eBlt_OK, RotateAddBlt(&src, -0x7FFFFF00, -5, 255, 77, 0x7FFFFFFF, eRotateAnchor_Center));
  // A box at (100, 100) lies wholly outside the plane, so this checks that the destination is
  // still all black.
  ExpectUnturnedBox(100, 100, "far corners");
}

// The polygon forms take source and destination corners as given. This destination quad covers x
// 2..6, y 3..6, which matches the unturned box at (2, 3).
TEST_F(RotateOnPlanes, PolygonFormsTakeThePointsAsTheyCome) {
  const POINT sp[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, dp[4] = {{2, 3}, {6, 3}, {6, 6}, {2, 6}};
  EXPECT_EQ(eBlt_OK, dst.PolygonBlt(&src, sp, dp, nullptr, 0, 4));
  ExpectUnturnedBox(2, 3, "PolygonBlt");
  S::FillValue(dst, 0xFF000000u);
  EXPECT_EQ(eBlt_OK, PolygonBlendBlt(&src, sp, dp, 255, nullptr, 0x100, 4));  // only the low byte is a flag
  ExpectUnturnedBox(2, 3, "PolygonBlendBlt");
  S::FillValue(dst, 0xFF000000u);
  EXPECT_EQ(eBlt_OK, PolygonAddBlt(&src, sp, dp, 255, nullptr, 0, 4));
  ExpectUnturnedBox(2, 3, "PolygonAddBlt");
  // A clip keeps the rest as it was.
  S::FillValue(dst, 0xFF000000u);
  const RECT clip{0, 0, 4, 10};
  // The clip's right edge, 4, is exclusive. Column 3 is drawn and column 4 keeps the background.
  EXPECT_EQ(eBlt_OK, PolygonAddBlt(&src, sp, dp, 255, &clip, 0, 4));
  EXPECT_NE(0xFF000000u, S::Read(dst, 3, 3));
  EXPECT_EQ(0xFF000000u, S::Read(dst, 4, 3));
}

// Without a target, a source, or with a zoom that leaves nothing: nothing is locked. A zoom of
// 0 answers 0 even where the target could not be locked.
TEST_F(RotateOnPlanes, MissingPlanesAndEmptyZooms) {
  const POINT sp[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, dp[4] = {{2, 3}, {6, 3}, {6, 6}, {2, 6}};
  // A null source answers eBlt_LockFailed from every form.
  EXPECT_EQ(eBlt_LockFailed, dst.RotateBlt(nullptr, 0, 0, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.PolygonBlt(nullptr, sp, dp, nullptr, 0, 4));
  EXPECT_EQ(eBlt_LockFailed, RotateBlendBlt(nullptr, 0, 0, 255, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, RotateAddBlt(nullptr, 0, 0, 255, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, PolygonBlendBlt(nullptr, sp, dp, 255, nullptr, 0, 4));
  EXPECT_EQ(eBlt_LockFailed, PolygonAddBlt(nullptr, sp, dp, 255, nullptr, 0, 4));
  // With no draw target, the draw-target forms fail the same way.
  g_lpDrawTarget = nullptr;
  EXPECT_EQ(eBlt_LockFailed, RotateBlendBlt(&src, 0, 0, 255, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, PolygonAddBlt(&src, sp, dp, 255, nullptr, 0, 4));

  CFastPlane empty;
  g_lpDrawTarget = &empty;
  // A plane that was never created cannot be locked, whether it is the draw target or the plane
  // whose RotateBlt is called.
  EXPECT_EQ(eBlt_LockFailed, RotateBlendBlt(&src, 0, 0, 255, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, RotateAddBlt(&src, 0, 0, 255, 0, 0x10000, 0));
  EXPECT_EQ(eBlt_LockFailed, empty.RotateBlt(&src, 0, 0, 0, 0x10000, 0));
  // Zoom 0, and 0x100, which rounds the 4 x 3 source to nothing, answer OK on that same uncreated
  // target.
  for (int zoom : {0, 0x100}) {
    EXPECT_EQ(eBlt_OK, RotateBlendBlt(&src, 0, 0, 255, 0, zoom, 0));
    EXPECT_EQ(eBlt_OK, RotateAddBlt(&src, 0, 0, 255, 0, zoom, 0));
    EXPECT_EQ(eBlt_OK, empty.RotateBlt(&src, 0, 0, 0, zoom, 0));
  }
}

// Arbitrary positions, angles, zooms (negative and huge among them), pivots, source and clip
// rectangles: every blit answers 0, writes inside the destination (the sanitizer watches) and
// leaves the source as it was.
TEST_F(RotateOnPlanes, ArbitraryArgumentsStayInsideThePlanes) {
  // A fixed seed makes any failing iteration repeat with the same arguments.
  std::mt19937 rng(2024);
  // Picks one listed value by rng() modulo the list length.
  auto pick = [&](std::initializer_list<int> v) { return *(v.begin() + rng() % v.size()); };
  const auto srcBefore = S::Snapshot(src);
  for (int iter = 0; iter < 1500; ++iter) {
    const int x = int(rng() % 40) - 20, y = int(rng() % 40) - 20;
    const int angle = int(rng());
    // The zooms include 1, 0x7FFFFFFF and INT_MIN. The last choice is a random zoom between
    // -0x40000 and 0x3FFFF.
    const int zoom = pick({0x10000, 0x8000, 0x30000, -0x10000, -0x28000, 1, 0x7FFFFFFF, int(0x80000000u),
                           int(rng() % 0x80000) - 0x40000});
    const int anchor = pick({0, 1, 2, 3, 4, 5, -1, int(rng())});
    // The source and clip rectangles may be inverted, empty or partly off the planes.
    const RECT sr{int(rng() % 8) - 2, int(rng() % 6) - 2, int(rng() % 8) - 2, int(rng() % 6) - 2};
    const RECT clip{int(rng() % 30) - 10, int(rng() % 30) - 10, int(rng() % 30) - 10, int(rng() % 30) - 10};
    const RECT* psr = rng() % 2 ? &sr : nullptr;
    const RECT* pclip = rng() % 2 ? &clip : nullptr;
    const int ratio = int(rng());
    switch (rng() % 3) {
      case 0: ASSERT_EQ(eBlt_OK, dst.RotateBlt(&src, x, y, angle, zoom, anchor, psr, pclip)) << iter; break;
      case 1: ASSERT_EQ(eBlt_OK, RotateBlendBlt(&src, x, y, ratio, angle, zoom, anchor, psr, pclip)) << iter; break;
      default: ASSERT_EQ(eBlt_OK, RotateAddBlt(&src, x, y, ratio, angle, zoom, anchor, psr, pclip)) << iter; break;
    }
  }
  // No blit may write into its source.
  EXPECT_EQ(srcBefore, S::Snapshot(src));
}

// ---- Surface pairs and locks on screen planes ----------------------------------------------

enum Op { kRotate, kRotateBlend, kRotateAdd, kPolygon, kPolygonBlend, kPolygonAdd };
constexpr Op kOps[] = {kRotate, kRotateBlend, kRotateAdd, kPolygon, kPolygonBlend, kPolygonAdd};

// Sets the draw target for the call only, so the plane's own form and the draw-target form get the
// same destination. The destination quad is skewed, so no form takes a plain copy path.
int Call(Op op, CFastPlane& dst, CFastPlane* src) {
  g_lpDrawTarget = &dst;
  const POINT sp[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, dp[4] = {{1, 0}, {5, 1}, {4, 4}, {0, 3}};
  // r stays -1 only if op matches no case.
  int r = -1;
  switch (op) {
    case kRotate: r = dst.RotateBlt(src, 1, 1, 40, 0x12000, eRotateAnchor_Center); break;
    case kRotateBlend: r = RotateBlendBlt(src, 1, 1, 128, 40, 0x12000, eRotateAnchor_Center); break;
    case kRotateAdd: r = RotateAddBlt(src, 1, 1, 128, 40, 0x12000, eRotateAnchor_Center); break;
    case kPolygon: r = dst.PolygonBlt(src, sp, dp, nullptr, 0, 4); break;
    case kPolygonBlend: r = PolygonBlendBlt(src, sp, dp, 128, nullptr, 0, 4); break;
    case kPolygonAdd: r = PolygonAddBlt(src, sp, dp, 128, nullptr, 0, 4); break;
  }
  g_lpDrawTarget = nullptr;
  return r;
}

// Unlock on a surface that is not locked answers DDERR_NOTLOCKED, which proves the blit released
// its lock. A plane with no surface is skipped.
void ExpectUnlocked(CFastPlane& p) {
  if (p.GetSurface()) EXPECT_EQ(DDERR_NOTLOCKED, p.GetSurface()->Unlock(nullptr));
}

// Each case gives a screen type, the destination and source types, and the expected code for each
// form: 0 draws and 2 refuses the pair.
TEST(RotateBltPairs, ResultCodesByPairAndBothPlanesUnlocked) {
  struct Case {
    int screen, d, s;
    int code[2];  // the plane's own blits, the draw-target blits
  } cases[] = {
      {3, 3, 3, {0, 0}},   {3, 3, 4, {2, 2}},   {3, 10, 3, {0, 2}},  {3, 3, 10, {0, 0}}, {3, 10, 4, {2, 2}},
      {7, 7, 12, {0, 0}},  {7, 12, 7, {0, 2}},  {7, 13, 12, {2, 2}}, {7, 7, 13, {2, 2}}, {5, 12, 5, {0, 2}},
      {5, 5, 13, {2, 2}},  {2, 2, 2, {0, 0}},
  };
  for (const Case& c : cases) {
    AddSubTestScreen screen(c.screen);
    CFastPlane dst, src;
    S::MakePlane(dst, c.d, 7, 6, true);
    S::MakePlane(src, c.s, 4, 3, true);
    // The seed comes from the pair, so each case gets repeatable random pictures.
    std::mt19937 rng(unsigned(c.d * 16 + c.s));
    S::FillRandom(src, rng);
    for (Op op : kOps) {
      S::FillRandom(dst, rng);
      const auto before = S::Snapshot(dst);
      // The plane's own blits use code[0] and the draw-target blits use code[1].
      const int want = c.code[op == kRotate || op == kPolygon ? 0 : 1];
      EXPECT_EQ(want, Call(op, dst, &src)) << c.d << " <- " << c.s << " op " << op;
      // A refused pair must leave the destination as it was, and so must a type-2 destination even
      // when the call answers 0. Any other accepted pair must change at least one pixel.
      if (want != 0 || c.d == 2) EXPECT_EQ(before, S::Snapshot(dst)) << c.d << " <- " << c.s << " op " << op;
      else EXPECT_NE(before, S::Snapshot(dst)) << c.d << " <- " << c.s << " op " << op;
      ExpectUnlocked(dst);
      ExpectUnlocked(src);
    }
  }
}

// eBlt_LockFailed is the 1 in this test's name.
TEST(RotateBltPairs, FailedLocksReturn1AndLeaveNothingLocked) {
  AddSubTestScreen screen(3);
  CFastPlane dst, src, empty;
  S::MakePlane(dst, 3, 7, 6, true);
  S::MakePlane(src, 3, 4, 3, true);
  std::mt19937 rng(9);
  S::FillRandom(dst, rng);
  const auto before = S::Snapshot(dst);
  for (Op op : kOps) {
    // An empty source turns into an empty box before anything is locked.
    const bool rotate = op == kRotate || op == kRotateBlend || op == kRotateAdd;
    // The rotate forms answer OK on an empty source, while the polygon forms fail to lock it.
    EXPECT_EQ(rotate ? eBlt_OK : eBlt_LockFailed, Call(op, dst, &empty)) << op;
    ExpectUnlocked(dst);
    // An empty destination fails every form.
    EXPECT_EQ(eBlt_LockFailed, Call(op, empty, &src)) << op;
    ExpectUnlocked(src);
  }
  // None of these calls changed dst.
  EXPECT_EQ(before, S::Snapshot(dst));
}

}  // namespace
