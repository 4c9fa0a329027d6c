// Transitions drawing on real memory planes: the tiles really land where they should.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An RGB555 plane in plain memory, every pixel its own word.
class Plane555 {
 public:
  // CreateMemorySurface answers 0 on success; the callback then sets every pixel.
  Plane555(int w, int h, WORD (*pixel)(int x, int y)) : m_w(w), m_h(h) {
    EXPECT_EQ(0, plane.CreateMemorySurface(w, h, eSurface_RGB555));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, pixel(x, y));
  }
  WORD At(int x, int y) {
    WORD v;
    // memcpy moves the two bytes without needing the address to be aligned for a WORD.
    std::memcpy(&v, Address(x, y), 2);
    return v;
  }
  void Set(int x, int y, WORD v) { std::memcpy(Address(x, y), &v, 2); }

  CFastPlane plane;

 private:
  BYTE* Address(int x, int y) {
    SurfaceInfo* si = plane.GetSurfaceInfo();
    // Rows start lPitch bytes apart, which may be more than two bytes per pixel, so the row offset
    // uses the pitch and only x uses the pixel size.
    return si->pSurface + (ptrdiff_t)y * si->lPitch + x * 2;
  }
  int m_w, m_h;
};

// Each pixel of these small pictures gets its own value, 0x0400 + 32y + x, none of them equal to
// the blank white 0x7FFF.
WORD Picture(int x, int y) { return (WORD)(0x0400 + y * 32 + x); }
WORD Blank(int, int) { return 0x7FFF; }

// Transition 0 at phase 100 lands column x at 4 + 4 - x, so the source is reversed left to right,
// and the columns just outside 4 to 8 stay blank.
TEST(RealPlaneTransitionsTest, MirrorTurnsThePictureOverUntilTheEnd) {
  Plane555 src(5, 3, Picture), dst(12, 9, Blank);
  EXPECT_EQ(0, TransitionBlt(0, &dst.plane, &src.plane, 4, 2, 100, eTransBlt_Opaque, 255, nullptr));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Picture(x, y), dst.At(4 + 4 - x, 2 + y));
  EXPECT_EQ(0x7FFF, dst.At(3, 2));
  EXPECT_EQ(0x7FFF, dst.At(9, 2));
  // Transition 2 at 256 draws the source the right way round over the mirrored one.
  TransitionBlt(2, &dst.plane, &src.plane, 4, 2, 256, eTransBlt_Opaque, 255, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Picture(x, y), dst.At(4 + x, 2 + y));
}

TEST(RealPlaneTransitionsTest, DitherDrawsOnlyItsPixelsInsideTheClip) {
  Plane555 src(16, 16, Picture), dst(16, 16, Blank);
  const RECT clip = {0, 0, 10, 16};
  // Transition 46 at phase 5 copies one pixel of each 4 x 4 cell, its corner; the clip ends at
  // column 10, so columns 12 and beyond stay blank.
  TransitionBlt(46, &dst.plane, &src.plane, 0, 0, 5, eTransBlt_Opaque, 255, &clip);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool shown = x % 4 == 0 && y % 4 == 0 && x < 10;
      EXPECT_EQ(shown ? Picture(x, y) : 0x7FFF, dst.At(x, y)) << x << "," << y;
    }
}

TEST(RealPlaneTransitionsTest, SceneChangeDissolveEndsOnTheNewPicture) {
  Plane555 src(30, 20, Picture), dst(30, 20, Blank);
  TransitionRandom::srand(3);
  int changedAtHalf = 0;
  // Counters 0 to 256 in steps of 16 run the dissolve to its end; at 128 between 1 and 599 of the
  // 600 pixels must have changed.
  for (int counter = 0; counter <= 256; counter += 16) {
    TransitionBlt(21, &dst.plane, &src.plane, 0, 0, counter, eTransBlt_Opaque, 255, nullptr);
    if (counter == 128) {
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) changedAtHalf += dst.At(x, y) != 0x7FFF;
    }
  }
  EXPECT_GT(changedAtHalf, 0);
  EXPECT_LT(changedAtHalf, 600);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(Picture(x, y), dst.At(x, y));
}

TEST(RealPlaneTransitionsTest, TransparentKindSkipsTheKeyColour) {
  Plane555 src(8, 4, Picture), dst(8, 4, Blank);
  src.Set(2, 1, 0x001F);
  src.Set(5, 3, 0x001F);
  // The key colour given as pure blue must become the RGB555 word 0x001F that marks the two
  // pixels.
  src.plane.SetColorKeyRGB(RGB(0, 0, 255));
  ASSERT_EQ(0x001F, src.plane.GetColorKey());
  // Transition 17 at 255 with the transparent kind leaves both keyed pixels blank and copies the
  // rest.
  TransitionBlt(17, &dst.plane, &src.plane, 0, 0, 255, eTransBlt_Transparent, 255, nullptr);
  EXPECT_EQ(0x7FFF, dst.At(2, 1));
  EXPECT_EQ(0x7FFF, dst.At(5, 3));
  EXPECT_EQ(Picture(0, 0), dst.At(0, 0));
  EXPECT_EQ(Picture(7, 1), dst.At(7, 1));
}

TEST(RealPlaneTransitionsTest, CurtainOfASmallPictureStaysInsideIt) {
  // The ragged rows below a small picture would lie outside it; the destination is larger.
  Plane555 src(9, 5, Picture), dst(40, 40, Blank);
  for (int phase = 1; phase < 256; phase += 7) {
    TransitionBlt(22, &dst.plane, &src.plane, 10, 10, phase, eTransBlt_Opaque, 255, nullptr);
    TransitionBlt(23, &dst.plane, &src.plane, 10, 10, phase, eTransBlt_Opaque, 255, nullptr);
  }
  for (int y = 15; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(0x7FFF, dst.At(x, y)) << x << "," << y;
}

TEST(RealPlaneTransitionsTest, AlphaKindsBlendByThePicturesOpacity) {
  // A picture with opacity: colour word, then opacity 0 to 15.
  CFastPlane src;
  // Each RGB555A4 pixel takes 4 bytes: the colour word, then an opacity byte from 0 to 15.
  ASSERT_EQ(0, src.CreateMemorySurface(4, 1, eSurface_RGB555A4));
  const BYTE opacity[4] = {15, 0, 15, 15};
  for (int x = 0; x < 4; ++x) {
    const WORD colour = 0x0010;
    BYTE* p = src.GetSurfaceInfo()->pSurface + x * 4;
    std::memcpy(p, &colour, 2);
    p[2] = opacity[x];
  }
  Plane555 dst(4, 1, Blank);
  // Blinds at phase 1 draw only column 0; at 256 the opaque columns, not the clear one.
  TransitionBlt(36, &dst.plane, &src, 0, 0, 1, eTransBlt_Auto, 255, nullptr);
  EXPECT_EQ(0x0010, dst.At(0, 0));
  EXPECT_EQ(0x7FFF, dst.At(2, 0));
  TransitionBlt(36, &dst.plane, &src, 0, 0, 256, eTransBlt_Auto, 255, nullptr);
  EXPECT_EQ(0x7FFF, dst.At(1, 0));
  EXPECT_EQ(0x0010, dst.At(2, 0));
  // The blend kind weakens the opacity by the rate: at 0 nothing changes, at 255 it is whole.
  BuildBlendTables();
  Plane555 untouched(4, 1, Blank);
  // A rate of 0 leaves every pixel blank even at 256; at rate 255, phase 1 copies column 0 whole
  // and leaves column 3 untouched.
  TransitionBlt(36, &untouched.plane, &src, 0, 0, 256, eTransBlt_BlendAlpha, 0, nullptr);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(0x7FFF, untouched.At(x, 0));
  TransitionBlt(36, &untouched.plane, &src, 0, 0, 1, eTransBlt_BlendAlpha, 255, nullptr);
  EXPECT_EQ(0x0010, untouched.At(0, 0));
  EXPECT_EQ(0x7FFF, untouched.At(3, 0));
}

}  // namespace
