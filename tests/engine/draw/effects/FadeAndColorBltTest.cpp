// The in-place slots: constant-colour add and subtract, and the brightness fade, on every
// surface type against the reference model.
#include "AddSubReference.h"
#include "AddSubTestScreen.h"

#include "platform/ddraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using S = AddSubTestScreen;

// When has is false, a null rectangle is passed, meaning the whole plane.
struct RectCase {
  bool has;
  RECT rc;
};
// Plane 19 x 5.
const RectCase kRects[] = {
    {false, {}},           {true, {3, 1, 4, 2}},      {true, {3, 0, 12, 5}},
    {true, {-4, -2, 6, 3}}, {true, {14, 2, 40, 9}},   {true, {5, 2, 5, 4}},
    {true, {30, 0, 40, 5}}, {true, {2, 4, 17, 1}},
};

// Applies op to every pixel of the rectangle cut to the plane in a copy of the plane's bytes.
template <class Op>
std::vector<uint8_t> Model(CFastPlane& p, const RectCase& rc, Op op) {
  // Works on a snapshot, so the live plane stays untouched for the call under test.
  std::vector<uint8_t> out = S::Snapshot(p);
  const SurfaceInfo* si = p.GetSurfaceInfo();
  const int b = S::BytesOf(p.GetSurfaceType());
  // No rectangle means the plane's whole rcRect.
  RECT r = rc.has ? rc.rc : si->rcRect;
  // After clamping, an inverted rectangle such as {2,4,17,1} has top 4 past bottom 1. Likewise
  // {30,0,40,5} clamps its right edge to 19, below its left of 30. In both cases the loops run
  // zero times and nothing changes.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, si->rcRect.right);
  r.bottom = std::min<LONG>(r.bottom, si->rcRect.bottom);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      uint8_t* px = out.data() + size_t(y) * si->lPitch + size_t(x) * b;
      // The pixel's b bytes go into the low end of a zeroed word on a little-endian host. A 2-byte
      // 565 pixel is therefore seen by op as 0x0000XXXX and written back as just those 2 bytes.
      uint32_t v = 0;
      std::memcpy(&v, px, size_t(b));
      v = op(v);
      std::memcpy(px, &v, size_t(b));
    }
  return out;
}

// These are the surface type numbers the fade is checked on. Type 2 is tested apart below and must
// come through unchanged.
const int kAllTypes[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

TEST(FadeBlt, EveryTypeAndLevelMatchesTheModel) {
  // The list includes values past 255 and -1. The model is handed the same value cast to unsigned.
  const int levels[] = {0, 1, 31, 32, 63, 64, 100, 128, 200, 223, 224, 239, 240, 254, 255, 256, 256 + 128, -1};
  for (int type : kAllTypes) {
    AddSubTestScreen screen(type);
    CFastPlane p;
    S::MakePlane(p, type, 19, 5);
    std::mt19937 rng{unsigned(type)};
    for (int level : levels)
      for (const RectCase& rc : kRects) {
        // Refilled before each case, because the fade changes p in place and the model must start
        // from the same pixels.
        S::FillRandom(p, rng);
        const auto want = Model(p, rc, [&](uint32_t v) { return addsubref::Fade(type, v, unsigned(level)); });
        ASSERT_EQ(eBlt_OK, p.FadeBlt(level, rc.has ? &rc.rc : nullptr));
        ASSERT_EQ(want, S::Snapshot(p)) << "type " << type << " level " << level;
      }
  }
}

// A white pixel at level 255 stays white on most types. On type 3 it becomes 0xE75C, which is red
// 28, green 58 and blue 28. Types 7 and 8 clear byte 3, types 12 and 13 set it to 0xFF, and types
// 10 and 11 keep their upper 16 bits at every level.
TEST(FadeBlt, Levels) {
  struct Case {
    int type;
    uint32_t white;  // a white pixel
    uint32_t at255;  // after level 255
    uint32_t at0;    // after level 0
  } cases[] = {
      {3, 0xFFFF, 0xE75C, 0},          {4, 0x7FFF, 0x7FFF, 0},
      {5, 0xFFFFFF, 0xFFFFFF, 0},      {6, 0xFFFFFF, 0xFFFFFF, 0},
      {7, 0x7FFFFFFF, 0x00FFFFFF, 0},  {11, 0x5F0F7FFF, 0x5F0F7FFF, 0x5F0F0000},
      {8, 0x01FFFFFF, 0x00FFFFFF, 0},  {10, 0x3A0FFFFF, 0x3A0FFFFF, 0x3A0F0000},
      {12, 0x10FFFFFF, 0xFFFFFFFF, 0xFF000000}, {13, 0x00FFFFFF, 0xFFFFFFFF, 0xFF000000},
  };
  for (const Case& c : cases) {
    AddSubTestScreen screen(c.type);
    CFastPlane p;
    S::MakePlane(p, c.type, 3, 2);
    S::FillValue(p, c.white);
    EXPECT_EQ(eBlt_OK, p.FadeBlt(255));
    EXPECT_EQ(c.at255, S::Read(p, 2, 1)) << c.type;
    S::FillValue(p, c.white);
    EXPECT_EQ(eBlt_OK, p.FadeBlt(0x100));  // only the low byte counts: black
    EXPECT_EQ(c.at0, S::Read(p, 0, 0)) << c.type;
  }
  // RGB565: 224 and 255 give the same picture; 128 scales white to 8/15.
  AddSubTestScreen screen(3);
  CFastPlane a, b;
  S::MakePlane(a, 3, 9, 3);
  S::MakePlane(b, 3, 9, 3);
  std::mt19937 rng(4);
  S::FillRandom(a, rng);
  // Copies all of a's bytes, including any row padding, into b, so both fades start from identical
  // pixels.
  std::memcpy(b.GetSurfaceInfo()->pSurface, a.GetSurfaceInfo()->pSurface, S::Snapshot(a).size());
  a.FadeBlt(224);
  b.FadeBlt(255);
  EXPECT_EQ(S::Snapshot(a), S::Snapshot(b));
  S::FillValue(a, 0xFFFF);
  a.FadeBlt(128);
  // Red 16, green 33 and blue 16 in the 565 fields.
  EXPECT_EQ(uint32_t((16u << 11) | (33u << 5) | 16u), S::Read(a, 0, 0));
}

// A type 2 plane returns OK and keeps every byte, even at level 0. A plane that was never created
// reports eBlt_LockFailed.
TEST(FadeBlt, PaletteUnchangedAndLockFailure) {
  AddSubTestScreen screen(2);
  CFastPlane p, empty;
  S::MakePlane(p, 2, 5, 3);
  std::mt19937 rng(2);
  S::FillRandom(p, rng);
  const auto before = S::Snapshot(p);
  EXPECT_EQ(eBlt_OK, p.FadeBlt(0));
  EXPECT_EQ(before, S::Snapshot(p));
  EXPECT_EQ(eBlt_LockFailed, empty.FadeBlt(0));
}

// The small grey colours sit around the smallest step that survives packing into 5- or 6-bit
// fields. The last two colours carry byte 3, the first as 0x00 and the second as 0x7F.
TEST(ColorBlt, EveryServedTypeMatchesTheModel) {
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x080808, 0x040404,
                              0x030303, 0x00336699, 0x7F102030};
  for (int type : {3, 4, 5, 6, 7, 8}) {
    AddSubTestScreen screen(type);
    CFastPlane p;
    S::MakePlane(p, type, 19, 5);
    std::mt19937 rng(unsigned(type) * 3);
    for (uint32_t colour : colours)
      for (bool sub : {false, true})
        for (const RectCase& rc : kRects) {
          S::FillRandom(p, rng);
          const auto want = Model(p, rc, [&](uint32_t v) { return addsubref::Color(type, v, colour, sub); });
          const RECT* r = rc.has ? &rc.rc : nullptr;
          ASSERT_EQ(eBlt_OK, sub ? p.SubColorBlt(colour, r) : p.AddColorBlt(colour, r));
          ASSERT_EQ(want, S::Snapshot(p)) << "type " << type << " colour " << std::hex << colour << " sub " << sub;
        }
  }
}

// Colour 0x0000FF lands in the 565 red field (0xF800) and in byte 2 of type 5, but in byte 0 of
// types 6 and 8. Grey 0x040404 reaches only the 6-bit green field on type 3 (0x0020) and nothing
// on type 4. Type 7 takes 0x030303 whole, while 565 drops it.
TEST(ColorBlt, HandWorkedValues) {
  struct Case {
    int type;
    uint32_t pixel, colour;
    bool sub;
    uint32_t result;
  } cases[] = {
      {3, 0x1234, 0xFFFFFF, false, 0xFFFF},  {4, 0x1234, 0xFFFFFF, false, 0x7FFF},
      {3, 0x1234, 0xFFFFFF, true, 0},        {3, 0x0000, 0x080808, false, 0x0841},
      {3, 0x0000, 0x040404, false, 0x0020},  {4, 0x0000, 0x040404, false, 0},
      {3, 0x0000, 0x030303, false, 0},       {7, 0x00000000, 0x030303, false, 0x030303},
      {3, 0x0000, 0x0000FF, false, 0xF800},  {5, 0x000000, 0x0000FF, false, 0xFF0000},
      {6, 0x000000, 0x0000FF, false, 0x0000FF}, {8, 0x12000000, 0x0000FF, false, 0x120000FF},
  };
  for (const Case& c : cases) {
    AddSubTestScreen screen(c.type);
    CFastPlane p;
    S::MakePlane(p, c.type, 3, 1);
    S::FillValue(p, c.pixel);
    EXPECT_EQ(eBlt_OK, c.sub ? p.SubColorBlt(c.colour) : p.AddColorBlt(c.colour));
    EXPECT_EQ(c.result, S::Read(p, 1, 0)) << c.type << " " << std::hex << c.colour;
  }
}

// These types are not served: both slots return OK and leave every byte as it was.
TEST(ColorBlt, UnservedTypesUnchangedAndLockFailure) {
  for (int type : {2, 10, 11, 12, 13}) {
    AddSubTestScreen screen(type);
    CFastPlane p;
    S::MakePlane(p, type, 5, 3);
    std::mt19937 rng(1);
    S::FillRandom(p, rng);
    const auto before = S::Snapshot(p);
    EXPECT_EQ(eBlt_OK, p.AddColorBlt(0xFFFFFF));
    EXPECT_EQ(eBlt_OK, p.SubColorBlt(0xFFFFFF));
    EXPECT_EQ(before, S::Snapshot(p));
  }
  AddSubTestScreen screen(3);
  CFastPlane empty, video;
  EXPECT_EQ(eBlt_LockFailed, empty.AddColorBlt(0xFFFFFF));
  EXPECT_EQ(eBlt_LockFailed, empty.SubColorBlt(0xFFFFFF));
  S::MakePlane(video, 3, 4, 2, true);
  EXPECT_EQ(eBlt_OK, video.AddColorBlt(0x102030));
  EXPECT_EQ(eBlt_OK, video.FadeBlt(100));
  // Unlock answering DDERR_NOTLOCKED shows that both slots released their lock on the video-memory
  // plane before returning.
  EXPECT_EQ(DDERR_NOTLOCKED, video.GetSurface()->Unlock(nullptr));
}

}  // namespace
