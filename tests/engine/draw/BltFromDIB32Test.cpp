// The ARGB import on real planes: a 32-bit software plane copied into a surface plane of every
// type the screens make, against the reference model; and "tqa" pictures loaded into alpha
// planes through the surface plane's own load.
#include "BltReference.h"
#include "PlaneTestSupport.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TqaWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Mode {
  int bpp;
  bool bgr;
  bool use555;
  int opaqueType;
  int alphaType;
};
const Mode kModes[] = {
    {16, false, false, 3, 10}, {16, false, true, 4, 11}, {24, false, false, 5, 12},
    {24, true, false, 6, 13},  {32, false, false, 7, 12}, {32, true, false, 8, 13},
};

void Scribble(CFastPlane& p, std::mt19937& rng) {
  ASSERT_EQ(0, p.Lock());
  const SurfaceInfo* si = p.GetSurfaceInfo();
  for (int i = 0; i < si->lPitch * si->rcRect.bottom; ++i) si->pSurface[i] = BYTE(rng());
  p.Unlock();
}

// Random pixels with every alpha, as a reference image of the type the source is read as.
bltref::Image RandomPicture(CDIBPlane& pic, int w, int h, std::mt19937& rng) {
  EXPECT_EQ(0, pic.CreateSurface(w, h));
  for (int i = 0; i < w * h; ++i) pic.GetImpl()->GetBits()[i] = DWORD(rng());
  bltref::Image im = bltref::MakeImage(12, w, h, 0);
  std::memcpy(im.data.data(), pic.GetImpl()->GetBits(), im.data.size());
  return im;
}

TEST(BltFromDIB32, EveryScreenTypeMatchesTheReference) {
  std::mt19937 rng(7);
  struct Geometry {
    int x, y;
    bool srcRect, stretch, clip;
  } geometries[] = {
      {0, 0, false, false, false}, {-3, 2, false, false, false}, {4, -1, true, false, true},
      {2, 1, true, true, false},   {-5, -2, false, true, true},
  };
  const RECT srcRect{2, 1, 9, 7};
  const int size[2] = {17, 4};  // wider and lower than the source rectangle
  const RECT clip{1, 2, 12, 9};
  for (const Mode& m : kModes) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    for (bool alphaPlane : {false, true})
      for (bool alpha : {false, true})
        for (const Geometry& g : geometries) {
          CFastPlane dst;
          ASSERT_EQ(0, dst.CreateSurface(14, 11, alphaPlane));
          const int type = dst.GetSurfaceType();
          ASSERT_EQ(alphaPlane ? m.alphaType : m.opaqueType, type);
          SCOPED_TRACE("type " + std::to_string(type) + (alpha ? " alpha" : "") + " at " + std::to_string(g.x) +
                       "," + std::to_string(g.y));
          CDIBPlane pic;
          bltref::Image src = RandomPicture(pic, 11, 8, rng);
          pic.GetImpl()->HasAlphaRef() = alpha;
          Scribble(dst, rng);
          bltref::Image want = Snapshot(dst);
          // The reference reads the source as ARGB8888 when its alpha counts for the type,
          // else as XRGB8888 (into which the whole pixel goes, alpha byte included).
          src.type = alpha && type >= 10 ? 12 : 7;
          const RECT* sr = g.srcRect ? &srcRect : nullptr;
          const int* sz = g.stretch ? size : nullptr;
          const RECT* cl = g.clip ? &clip : nullptr;
          bltref::Blt(want, src, g.x, g.y, sr, sz, cl, false, 0);
          EXPECT_EQ(eBlt_OK, dst.BltFromDIB32(&pic, g.x, g.y, sr, sz, cl));
          ASSERT_TRUE(want.data == Snapshot(dst).data);
        }
  }
}

TEST(BltFromDIB32, SpecExamplePixel) {
  // alpha 128, red 255, green 128, blue 64
  CDIBPlane pic;
  ASSERT_EQ(0, pic.CreateSurface(1, 1));
  pic.GetImpl()->GetBits()[0] = 0x80FF8040;
  struct Case {
    int type;
    bool alpha;
    std::vector<BYTE> bytes;  // of the destination pixel, from 0xEE everywhere
  } cases[] = {
      {11, true, {0x08, 0x7E, 8, 0xEE}},    {11, false, {0x08, 0x7E, 15, 0xEE}},
      {3, true, {0x08, 0xFC}},              {13, true, {255, 128, 64, 128}},
      {13, false, {255, 128, 64, 255}},     {8, true, {255, 128, 64, 0}},
      {7, true, {64, 128, 255, 128}},       {7, false, {64, 128, 255, 128}},
      {12, false, {64, 128, 255, 255}},     {10, true, {0x08, 0xFC, 8, 0xEE}},
  };
  for (const Case& c : cases) {
    const Mode* m = nullptr;
    for (const Mode& k : kModes)
      if (k.opaqueType == c.type || k.alphaType == c.type) m = m ? m : &k;
    TestScreen screen(m->bpp, m->bgr, m->use555);
    CFastPlane dst;
    ASSERT_EQ(0, dst.CreateSurface(1, 1, c.type >= 10));
    ASSERT_EQ(c.type, dst.GetSurfaceType());
    ASSERT_EQ(0, dst.Lock());
    std::memset(dst.GetSurfaceInfo()->pSurface, 0xEE, c.bytes.size());
    dst.Unlock();
    pic.GetImpl()->HasAlphaRef() = c.alpha;
    EXPECT_EQ(eBlt_OK, dst.BltFromDIB32(&pic, 0, 0));
    const bltref::Image got = Snapshot(dst);
    EXPECT_EQ(c.bytes, std::vector<BYTE>(got.data.begin(), got.data.begin() + c.bytes.size())) << c.type;
  }
}

TEST(BltFromDIB32, NoPicturePalettePlanesAndNothingLeft) {
  TestScreen screen(8);
  CFastPlane dst;
  ASSERT_EQ(0, dst.InnerCreateSurface(4, 4, false, true));
  ASSERT_EQ(eSurface_Palette8, dst.GetSurfaceType());
  const bltref::Image before = Snapshot(dst);
  CDIBPlane empty, pic;
  EXPECT_EQ(eBlt_LockFailed, dst.BltFromDIB32(&empty, 0, 0));
  EXPECT_EQ(eBlt_LockFailed, dst.BltFromDIB32(nullptr, 0, 0));
  ASSERT_EQ(0, pic.CreateSurface(4, 4));
  EXPECT_EQ(eBlt_OK, dst.BltFromDIB32(&pic, 0, 0));  // an 8-bit plane gets nothing
  EXPECT_TRUE(before.data == Snapshot(dst).data);
  CFastPlane alpha;
  ASSERT_EQ(0, alpha.CreateSurface(4, 4, true));
  EXPECT_EQ(eBlt_OK, alpha.BltFromDIB32(&pic, 10, 10));  // clipped away
  CFastPlane none;
  EXPECT_EQ(eBlt_LockFailed, none.BltFromDIB32(&pic, 0, 0));
}

// A "tqa" picture loaded by a surface plane becomes an alpha plane of the screen's alpha type.
TEST(BltFromDIB32, TqaPicturesLoadIntoAlphaPlanes) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  std::mt19937 rng(3);
  std::vector<uint32_t> px(7 * 5);
  for (auto& p : px) p = uint32_t(rng());
  WriteFile("pic.tqa", TqaWriter::Build(7, 5, px, true));
  CDIBPlane pic;
  ASSERT_EQ(0, pic.Load("pic.tqa"));
  bltref::Image src = bltref::MakeImage(12, 7, 5, 0);
  std::memcpy(src.data.data(), px.data(), src.data.size());
  for (const Mode& m : kModes) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    CFastPlane plane;
    ASSERT_EQ(0, plane.Load("PIC.TQA")) << m.bpp;
    EXPECT_TRUE(plane.IsLoaded());
    EXPECT_TRUE(plane.HasAlpha());
    ASSERT_EQ(m.alphaType, plane.GetSurfaceType());
    bltref::Image want = Snapshot(plane);
    bltref::Blt(want, src, 0, 0, nullptr, nullptr, nullptr, false, 0);
    EXPECT_TRUE(want.data == Snapshot(plane).data) << m.alphaType;
    // A damaged picture fails with the reader's code and leaves the plane not loaded.
    std::string bad = TqaWriter::Build(7, 5, px, false);
    WriteFile("bad.tqa", bad.substr(0, bad.size() - 4));
    CFastPlane other;
    EXPECT_EQ(1, other.Load("bad.tqa"));
    EXPECT_FALSE(other.IsLoaded());
  }
}

}  // namespace
