/*
 * Tests CPlane's blits on planes made inside a PlaneScreenEnv of a given depth. Pixels are written
 * and read raw (PaintRaw, PutRawPixel, RawPixel), so each expected value is the stored word in the
 * screen's format. The cases cover the stretch walk and its clipping, colour keys in the fast and
 * stretched paths, and per-channel weighted blends. They also cover mosaic and negation, and the
 * return codes and log messages of refused or failed blits.
 */
#include "engine/draw/CPlane.h"

#include "PlaneScreenTestSupport.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Raw pixels of row y from column from up to, but not including, to.
std::vector<DWORD> Row(CPlane& p, int y, int from, int to) {
  std::vector<DWORD> v;
  for (int x = from; x < to; ++x) v.push_back(RawPixel(p, x, y));
  return v;
}

// Source columns 0.. hold 1, 2, 3...; the destination starts at 0xEE.
struct StretchCase {
  int sw, dw;
  std::vector<DWORD> shown;  // source column + 1 per destination pixel
};

// From the table, 2 to 4 shows source columns 0, 0, 0, 1. Shrinking 4 or 5 to 2 both pick columns
// 0 and 2.
TEST(CPlaneBltTest, StretchDrawsBeforeItSteps) {
  const StretchCase cases[] = {
      {2, 4, {1, 1, 1, 2}}, {1, 3, {1, 1, 1}}, {2, 3, {1, 1, 2}}, {3, 4, {1, 1, 2, 3}},
      {3, 2, {1, 2}},       {4, 2, {1, 3}},    {5, 2, {1, 3}},    {6, 4, {1, 2, 3, 5}},
  };
  PlaneScreenEnv env(32);
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << " to " << c.dw);
    CPlane src, dst;
    ASSERT_EQ(src.CreateSurface(c.sw, c.sw, false), 0);
    ASSERT_EQ(dst.CreateSurface(c.dw, c.dw, false), 0);
    // The low byte is the column + 1 and the 0x100s are the row + 1; for example, (2, 1) holds 3 +
    // 0x200.
    PaintRaw(src, [](int x, int y) { return DWORD(x + 1 + 0x100 * (y + 1)); });
    const int size[2] = {c.dw, c.dw};
    // size gives the destination width and height; a null source rect means the whole source.
    ASSERT_EQ(dst.BltOpaque(&src, 0, 0, nullptr, size), 0);
    std::vector<DWORD> expect;
    for (DWORD col : c.shown) expect.push_back(col + 0x100);
    EXPECT_EQ(Row(dst, 0, 0, c.dw), expect);
    // Rows follow the same rule.
    for (int y = 0; y < c.dw; ++y) EXPECT_EQ(RawPixel(dst, 0, y), 1 + 0x100 * c.shown[y]) << y;
  }
}

TEST(CPlaneBltTest, ClippedStretchCatchesUpToTheClipEdge) {
  PlaneScreenEnv env(32);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(6, 1, false), 0);
  ASSERT_EQ(dst.CreateSurface(6, 1, false), 0);
  PaintRaw(src, [](int x, int) { return DWORD(x + 1); });
  PaintRaw(dst, [](int, int) { return DWORD(0xEE); });
  const int size[2] = {4, 1};
  // The clip lets only destination columns 3 to 5 be drawn.
  RECT clip{3, 0, 6, 1};
  // Destination (1..4); the clip hides its first two pixels, and the catch-up starts the
  // walk at source column 3.
  ASSERT_EQ(dst.BltOpaque(&src, 1, 0, nullptr, size, &clip), 0);
  EXPECT_EQ(Row(dst, 0, 0, 6), (std::vector<DWORD>{0xEE, 0xEE, 0xEE, 4, 5, 0xEE}));
  // Clipped on the right only: the unclipped walk.
  RECT right{0, 0, 3, 1};
  ASSERT_EQ(dst.BltOpaque(&src, 0, 0, nullptr, size, &right), 0);
  // Column 3 lies outside this clip and keeps the 4 from the first blit.
  EXPECT_EQ(Row(dst, 0, 0, 4), (std::vector<DWORD>{1, 2, 3, 4}));
  // A destination partly left of the plane is clipped by the plane's own edge.
  PaintRaw(dst, [](int, int) { return DWORD(0xEE); });
  ASSERT_EQ(dst.BltOpaque(&src, -2, 0, nullptr, size), 0);
  // Visible columns 0 and 1 get 4 and 5, the same values the clip-rect catch-up gave; column 2 is
  // untouched.
  EXPECT_EQ(Row(dst, 0, 0, 3), (std::vector<DWORD>{4, 5, 0xEE}));
}

// At 32 bits the keyed stretch compares the whole word, the keyed fast copy the colour bits;
// a stretch to the source's own size is a fast copy.
TEST(CPlaneBltTest, KeyedStretchOfTheSourceSizeIsAFastCopy) {
  PlaneScreenEnv env(32);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(2, 1, false), 0);
  ASSERT_EQ(dst.CreateSurface(4, 1, false), 0);
  // The key is taken while pixel (0, 0) holds 0xFF. The pixel is then changed to 0xAB0000FF, which
  // differs from the key only above the 24 colour bits.
  PutRawPixel(src, 0, 0, 0x000000FF);
  ASSERT_EQ(src.SetColorKeyPos(0, 0), 0);
  PutRawPixel(src, 0, 0, 0xAB0000FF);
  PutRawPixel(src, 1, 0, 0x00000011);
  const int same[2] = {2, 1};
  ASSERT_EQ(dst.BltTransparent(&src, 0, 0, nullptr, same), 0);
  // The same-size copy sees only colour bits, so 0xAB0000FF counts as the key and that pixel stays
  // 0.
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{0, 0x11}));
  const int twice[2] = {4, 1};
  ASSERT_EQ(dst.BltTransparent(&src, 0, 0, nullptr, twice), 0);
  // The stretch compares whole words, so 0xAB0000FF is not the key and is drawn twice over.
  EXPECT_EQ(Row(dst, 0, 0, 4), (std::vector<DWORD>{0xAB0000FF, 0xAB0000FF, 0xAB0000FF, 0x11}));
  PutRawPixel(src, 0, 0, 0x000000FF);
  PaintRaw(dst, [](int, int) { return DWORD(0x22); });
  ASSERT_EQ(dst.BltTransparent(&src, 0, 0, nullptr, twice), 0);
  // With the pixel equal to the key word exactly, the stretch skips it.
  EXPECT_EQ(Row(dst, 0, 0, 4), (std::vector<DWORD>{0x22, 0x22, 0x22, 0x11}));
}

TEST(CPlaneBltTest, HalfAndHalfOfWhiteGivesTwoFiftyFour) {
  PlaneScreenEnv env(32);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(1, 1, false), 0);
  ASSERT_EQ(dst.CreateSurface(1, 1, false), 0);
  PutRawPixel(src, 0, 0, 0xFFFFFF);
  PutRawPixel(dst, 0, 0, 0xFFFFFF);
  ASSERT_EQ(dst.BlendBltOpaqueRGB(&src, 0, 0, 0x7F7F7F, 0x808080), 0);
  // Per channel, (255 * 0x7F + 255 * 0x80) >> 8 = 65025 >> 8 = 254, because the sum is taken
  // before the shift.
  EXPECT_EQ(RawPixel(dst, 0, 0), 0xFEFEFEu);
}

// Source weights (red 255, green 0, blue 0) with destination weights (0, 255, 255): red comes
// from the source alone, green and blue from the destination alone, at every depth.
TEST(CPlaneBltTest, WeightsFollowTheColourMasks) {
  struct Case {
    int bpp;
    bool use555, bgr;
    DWORD src, dst, expect;
  };
  const Case cases[] = {
      // R 0xF800 * 255 >> 8 keeps 0xF000; G 0x07E0 -> 0x07C0; B 0x1F -> 0x1E.
      {16, false, false, 0xFC10, 0x0FFF, 0xF7DE},
      {16, true, false, 0x7C00 | 0x0200 | 0x0010, 0x0400 | 0x03E0 | 0x001F, 0x7800 | 0x03C0 | 0x001E},
      {24, false, false, 0xFF8040, 0x204080, 0xFE3F7F},
      {32, false, false, 0xFF8040, 0x204080, 0xFE3F7F},
      {32, false, true, 0x4080FF, 0x804020, 0x7F3FFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << (c.use555 ? " 555" : "") << (c.bgr ? " bgr" : ""));
    PlaneScreenEnv env(c.bpp, c.use555, c.bgr);
    CPlane src, dst;
    ASSERT_EQ(src.CreateSurface(1, 1, false), 0);
    ASSERT_EQ(dst.CreateSurface(3, 1, false), 0);
    PutRawPixel(src, 0, 0, c.src);
    PaintRaw(dst, [&](int, int) { return c.dst; });
    // Three source weights come first, then three destination weights.
    ASSERT_EQ(dst.BlendBlt(&src, 0, 0, 255, 0, 0, 0, 255, 255, nullptr, nullptr, false), 0);
    EXPECT_EQ(RawPixel(dst, 0, 0), c.expect);
    // The stretched blend computes each pixel the same way.
    const int size[2] = {2, 1};
    PaintRaw(dst, [&](int, int) { return c.dst; });
    ASSERT_EQ(dst.BltR(&src, 1, 0, 255, 0, 0, 0, 255, 255, nullptr, size, nullptr, false), 0);
    // Column 0 lies outside the stretched blit and keeps the destination colour.
    EXPECT_EQ(Row(dst, 0, 0, 3), (std::vector<DWORD>{c.dst, c.expect, c.expect}));
  }
}

TEST(CPlaneBltTest, KeyedBlendsSkipKeyPixelsAndNoKeyDrawsAll) {
  PlaneScreenEnv env(24);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(2, 1, false), 0);
  ASSERT_EQ(dst.CreateSurface(2, 1, false), 0);
  PutRawPixel(src, 0, 0, 0x102030);
  PutRawPixel(src, 1, 0, 0x405060);
  // No key on the source surface yet: every pixel blends.
  ASSERT_EQ(src.GetSurface()->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  PaintRaw(dst, [](int, int) { return DWORD(0); });
  ASSERT_EQ(dst.BlendBltTransparent(&src, 0, 0, 255), 0);
  // Weight 255 alone scales each channel by 255/256; for example, 0x10 * 255 >> 8 = 0x0F, so
  // 0x102030 becomes 0x0F1F2F.
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{0x0F1F2F, 0x3F4F5F}));
  ASSERT_EQ(src.SetColorKeyPos(0, 0), 0);
  PaintRaw(dst, [](int, int) { return DWORD(0); });
  ASSERT_EQ(dst.BlendBltTransparent(&src, 0, 0, 255), 0);
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{0, 0x3F4F5F}));
  const int size[2] = {2, 2};
  PaintRaw(dst, [](int, int) { return DWORD(0); });
  // The stretched blend, at 2 x 2, follows the same key rule on row 0.
  ASSERT_EQ(dst.BlendBltTransparent(&src, 0, 0, 255, nullptr, size), 0);
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{0, 0x3F4F5F}));
  // White is keyed by a white key only, never by "no key" (-1).
  PutRawPixel(src, 0, 0, 0xFFFFFF);
  // (9, 9) lies outside the 2 x 1 plane, and the call still returns 0; the white pixel then blends
  // to 0xFEFEFE instead of being skipped.
  ASSERT_EQ(src.SetColorKeyPos(9, 9), 0);
  ASSERT_EQ(dst.BlendBltTransparent(&src, 0, 0, 255), 0);
  EXPECT_EQ(RawPixel(dst, 0, 0), 0xFEFEFEu);
}

TEST(CPlaneBltTest, BlendsOnAnEightBitScreenDrawNothing) {
  PlaneScreenEnv env(8);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(2, 1, false), 0);
  ASSERT_EQ(dst.CreateSurface(2, 1, false), 0);
  PaintRaw(src, [](int, int) { return DWORD(9); });
  PaintRaw(dst, [](int, int) { return DWORD(3); });
  // At 8 bits the blends return 0 yet leave the destination unchanged.
  EXPECT_EQ(dst.BlendBltOpaque(&src, 0, 0, 128), 0);
  const int size[2] = {1, 1};
  EXPECT_EQ(dst.BlendBltOpaque(&src, 0, 0, 128, nullptr, size), 0);
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{3, 3}));
  // Copies do run at 8 bits.
  EXPECT_EQ(dst.BltOpaque(&src, 0, 0, nullptr, size), 0);
  // The 1 x 1 size copies only column 0.
  EXPECT_EQ(Row(dst, 0, 0, 2), (std::vector<DWORD>{9, 3}));
}

TEST(CPlaneBltTest, StretchRefusesWhatItCannotDraw) {
  PlaneScreenEnv env(16);
  CPlane src, dst, empty;
  ASSERT_EQ(src.CreateSurface(4, 4, false), 0);
  ASSERT_EQ(dst.CreateSurface(4, 4, false), 0);
  const int zero[2] = {0, 3};
  const int size[2] = {8, 8};
  // Zero width, an empty clip and a destination wholly right of the 4-wide plane each give 4.
  EXPECT_EQ(dst.BltR(&src, 0, 0, nullptr, zero, nullptr, false), 4);
  RECT away{0, 0, 0, 0};
  EXPECT_EQ(dst.BltR(&src, 0, 0, nullptr, size, &away, false), 4);
  EXPECT_EQ(dst.BltR(&src, 4, 0, nullptr, size, nullptr, false), 4);
  // A source with no surface gives 3; a destination with no surface gives -1.
  EXPECT_EQ(dst.BltR(&empty, 0, 0, nullptr, size, nullptr, false), 3);
  EXPECT_EQ(empty.BltR(&src, 0, 0, nullptr, size, nullptr, false), -1);
  RECT outside{2, 2, 6, 4};
  EXPECT_EQ(dst.BltR(&src, 0, 0, &outside, size, nullptr, false), 4);
  // A source rect outside the source plane gives 4, and the log line must begin with this message.
  EXPECT_EQ(ErrorLog.GetLastMessage().rfind(SJ("CPlane::BltRで転送元の矩形がプレーンの外"), 0), 0u);
}

TEST(CPlaneBltTest, MosaicFillsBlocksFromTheirTopLeftPixel) {
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    PlaneScreenEnv env(bpp);
    CPlane p;
    ASSERT_EQ(p.CreateSurface(12, 3, false), 0);
    // Value x + 16 * y, so each pixel's origin can be read from its value.
    PaintRaw(p, [](int x, int y) { return DWORD(x + 16 * y); });
    RECT r{1, 0, 11, 3};
    ASSERT_EQ(p.MosaicBlt(4, &r), 0);
    // Blocks of 4 start at the rect's left edge 1: columns 1 to 4 take pixel 1, 5 to 8 take 5, and
    // 9 to 10 (cut at 11) take 9. Columns 0 and 11 are outside the rect.
    EXPECT_EQ(Row(p, 0, 0, 12), (std::vector<DWORD>{0, 1, 1, 1, 1, 5, 5, 5, 5, 9, 9, 11}));
    // The block height of 4 spans all three rows, so row 2 repeats row 0's top-left pixels.
    EXPECT_EQ(Row(p, 2, 0, 12), (std::vector<DWORD>{32, 1, 1, 1, 1, 5, 5, 5, 5, 9, 9, 43}));
  }
  PlaneScreenEnv env(16);
  CPlane p;
  ASSERT_EQ(p.CreateSurface(4, 4, false), 0);
  // A block size of zero or less gives -2, a rect outside the plane gives 1, and a block larger
  // than the plane still succeeds.
  EXPECT_EQ(p.MosaicBlt(0), -2);
  EXPECT_EQ(p.MosaicBlt(-3), -2);
  RECT outside{4, 0, 9, 4};
  EXPECT_EQ(p.MosaicBlt(2, &outside), 1);
  EXPECT_EQ(p.MosaicBlt(100), 0);
}

TEST(CPlaneBltTest, NegationInvertsEveryBitAndTwiceRestores) {
  for (int bpp : {8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    PlaneScreenEnv env(bpp);
    CPlane p;
    ASSERT_EQ(p.CreateSurface(3, 2, false), 0);
    PaintRaw(p, [](int x, int y) { return DWORD(0x12345678u + x + 7 * y); });
    const std::vector<DWORD> before = Row(p, 1, 0, 3);
    RECT r{1, 1, 3, 2};
    ASSERT_EQ(p.FlushBlt(&r), 0);
    // Mask of the bits a pixel holds at this depth; for example, 16 bits gives 0xFFFF.
    const DWORD all = bpp == 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
    EXPECT_EQ(RawPixel(p, 0, 1), before[0]);
    EXPECT_EQ(RawPixel(p, 1, 1), ~before[1] & all);
    EXPECT_EQ(RawPixel(p, 2, 1), ~before[2] & all);
    ASSERT_EQ(p.FlushBlt(&r), 0);
    EXPECT_EQ(Row(p, 1, 0, 3), before);
  }
}

TEST(CPlaneBltTest, LockFailuresReleaseWhatWasLocked) {
  PlaneScreenEnv env(16);
  CPlane src, dst;
  ASSERT_EQ(src.CreateSurface(2, 2, false), 0);
  ASSERT_EQ(dst.CreateSurface(2, 2, false), 0);
  // All surfaces are lost and only dst is restored, so every lock of src fails.
  testing_hooks::LoseAllSurfaces();
  ASSERT_EQ(dst.GetSurface()->Restore(), DD_OK);
  const int size[2] = {4, 4};
  EXPECT_EQ(dst.BlendBltOpaque(&src, 0, 0, 10), 3);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::BlendBltでSurfaceのLockに失敗"));
  EXPECT_EQ(dst.BltOpaque(&src, 0, 0, nullptr, size), 3);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::BltRでSurfaceのLockに失敗"));
  // The destination was unlocked again.
  DDSURFACEDESC d{};
  // One Unlock balances this Lock; the second returns DDERR_NOTLOCKED, showing that the failed
  // blits left no lock held.
  ASSERT_EQ(dst.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(dst.GetSurface()->Unlock(nullptr), DD_OK);
  EXPECT_EQ(dst.GetSurface()->Unlock(nullptr), DDERR_NOTLOCKED);
  // Now the destination is the one that cannot be locked.
  EXPECT_EQ(src.BlendBltOpaque(&dst, 0, 0, 10), 2);
  EXPECT_EQ(src.MosaicBlt(2), 1);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::MosaicBltでSurfaceのLockに失敗"));
  EXPECT_EQ(src.FlushBlt(), 1);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::FlushBltでSurfaceのLockに失敗"));
}

}  // namespace
