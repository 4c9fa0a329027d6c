// The 32-bit software plane: the implementation the processor picks, its surfaces (heap buffer
// and DIB section), clearing, pixel reads, colour keys and picture loading.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBPlaneImplMMX.h"
#include "engine/draw/CDIBPlaneImplMMXCMOV.h"
#include "engine/draw/CDIBPlaneImplX86.h"
#include "engine/draw/CDIBSection.h"
#include "engine/draw/CPUKind.h"
#include "engine/draw/ClipRectToPlane.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/gdi.h"
#include "PlaneTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace {

// Without CPUID the kind is eCPU_NoCPUID whatever edx holds. MMX needs edx bit 23 (0x800000), and
// the CMOV form needs bit 15 (0x8000) as well. 0x8000 alone is still eCPU_NoMMX.
TEST(CPUKind, FeatureBitsGiveTheKind) {
  struct Case {
    bool cpuid;
    unsigned edx;
    int kind;
  } cases[] = {
      {false, 0xFFFFFFFFu, eCPU_NoCPUID}, {true, 0, eCPU_NoMMX},          {true, 0x8000, eCPU_NoMMX},
      {true, 0x800000, eCPU_MMX},         {true, 0x808000, eCPU_MMXCMOV}, {true, 0xFFFFFFFFu, eCPU_MMXCMOV},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kind, CPUKindFromFeatures(c.cpuid, c.edx)) << std::hex << c.edx;
}

TEST(CPUKind, ThisProcessorRunsTheMMXForm) {
  const int kind = GetCPUKind();
  EXPECT_EQ(kind, GetCPUKind());  // cached
#if defined(__x86_64__)
  // Every x86-64 processor reports both feature bits.
  EXPECT_EQ(eCPU_MMXCMOV, kind);
#endif
  CDIBPlane plane;
  // dynamic_cast accepts CDIBPlaneImplMMX and any class derived from it.
  EXPECT_NE(nullptr, dynamic_cast<CDIBPlaneImplMMX*>(plane.GetImpl()));
  EXPECT_EQ(ePlaneKind_DIB, plane.GetPlaneKind());
}

TEST(CPUKind, EachKindGetsItsImplementation) {
  struct Case {
    int kind;
    const std::type_info& type;
  } cases[] = {{eCPU_NoCPUID, typeid(CDIBPlaneImplX86)},
               {eCPU_NoMMX, typeid(CDIBPlaneImplX86)},
               {eCPU_MMX, typeid(CDIBPlaneImplMMX)},
               {eCPU_MMXCMOV, typeid(CDIBPlaneImplMMXCMOV)}};
  for (const Case& c : cases) {
    // CreateImpl hands back an owning pointer, which unique_ptr frees. Both eCPU_NoCPUID and
    // eCPU_NoMMX get the X86 form.
    std::unique_ptr<CDIBPlaneImpl> impl(CDIBPlane::CreateImpl(c.kind));
    // typeid on the dereferenced polymorphic pointer gives the exact dynamic type, so a derived
    // class would not match.
    EXPECT_TRUE(typeid(*impl) == c.type) << c.kind;
    CDIBPlane plane(c.kind);
    EXPECT_TRUE(typeid(*plane.GetImpl()) == c.type) << c.kind;
  }
}

// The result is the plain intersection, written to out and returned. {12, 0, 15, 5} becomes {12,
// 0, 10, 5} with right left of left, and is left for the caller to test.
TEST(ClipRectToPlane, IntersectsAndReportsEmptyAsIs) {
  const RECT plane{0, 0, 10, 10};
  struct Case {
    RECT in;
    RECT out;
  } cases[] = {
      {{-5, -5, 20, 20}, {0, 0, 10, 10}},
      {{12, 0, 15, 5}, {12, 0, 10, 5}},  // empty: the caller tests it
      {{2, 3, 4, 5}, {2, 3, 4, 5}},
      {{8, -2, 3, 4}, {8, 0, 3, 4}},  // inverted stays inverted
  };
  for (const Case& c : cases) {
    RECT out;
    EXPECT_EQ(&out, ClipRectToPlane(&plane, &out, &c.in));
    EXPECT_TRUE(EqualRect(&out, &c.out)) << c.in.left << "," << c.in.top;
  }
  RECT out;
  // Without an input rectangle the result is the plane's own rectangle.
  ClipRectToPlane(&plane, &out, nullptr);
  EXPECT_TRUE(EqualRect(&out, &plane));
  EXPECT_TRUE(IsRectEmptyOrInverted(RECT{12, 0, 10, 5}));
}

TEST(CDIBSection, CreatesLoadsAndReleases) {
  CDIBSection section;
  int w = -1, h = -1;
  // GetSize returns 1 with no surface, and zero or negative sizes are refused with 1.
  EXPECT_EQ(1, section.GetSize(&w, &h));  // nothing made yet
  EXPECT_EQ(1, section.Create(0, 4, 32));
  EXPECT_EQ(1, section.Create(4, -1, 32));
  ASSERT_EQ(0, section.Create(3, 2, 32));
  ASSERT_EQ(0, section.GetSize(&w, &h));
  EXPECT_EQ(3, w);
  EXPECT_EQ(2, h);
  GdiTarget target;
  // The DC draws into the same memory GetBits returns.
  ASSERT_TRUE(GdiGetTarget(section.GetDC(), &target));
  EXPECT_EQ(section.GetBits(), target.bits);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0u, static_cast<const DWORD*>(section.GetBits())[i]);  // starts zeroed

  TempDir dir;
  ScopedCwd cwd(dir.path());
  const TestPicture pic = SamplePicture(4, 3);
  // An 8-bit file loads into a 32-bit section. Pixel (3,2) sits at index 2*4+3 = 11, counting rows
  // from the top. The COLORREF red byte moves to bits 16 to 23, and the alpha byte is masked off
  // before comparing.
  WriteFile("pic.bmp", MakeBmp(pic, 8));
  ASSERT_EQ(0, section.Load("pic.bmp", 32));
  ASSERT_EQ(0, section.GetSize(&w, &h));
  EXPECT_EQ(4, w);
  EXPECT_EQ(3, h);
  const COLORREF c = pic.At(3, 2);
  EXPECT_EQ((DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c),
            static_cast<const DWORD*>(section.GetBits())[2 * 4 + 3] & 0xFFFFFF);
  // A missing file and a file with no picture both return 1.
  EXPECT_EQ(1, section.Load("missing.bmp", 32));
  WriteFile("junk.bmp", "not a picture");
  EXPECT_EQ(1, section.Load("junk.bmp", 32));
  section.Release();
  EXPECT_EQ(1, section.GetSize(&w, &h));
}

// Every shared member behaves alike in both forms and on both kinds of surface.
struct PlaneParam {
  int cpuKind;
  bool dibSection;
};

class DIBPlane : public ::testing::TestWithParam<PlaneParam> {
 protected:
  // The surface kind is chosen before any surface is made. Each test then calls CreateSurface
  // itself.
  DIBPlane() : plane(GetParam().cpuKind) { plane.GetImpl()->SetUseDIBSection(GetParam().dibSection); }
  CDIBPlaneImpl& impl() { return *plane.GetImpl(); }
  CDIBPlane plane;
};

// The pitch is in bytes: 3 pixels * 4 = 12. The line table points at successive rows with no
// padding, 3 DWORDs apart.
TEST_P(DIBPlane, SurfaceIsAlignedWithRowsOfWidthTimesFour) {
  ASSERT_EQ(0, plane.CreateSurface(3, 5));
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(impl().GetBits()) % 8);
  EXPECT_EQ(12, impl().GetPitch());
  for (int r = 0; r < 5; ++r) EXPECT_EQ(impl().GetBits() + 3 * r, impl().GetLineTable()[r]);
  const SurfaceInfo* si = impl().GetSurfaceInfo();
  EXPECT_TRUE(si->bValid);
  EXPECT_EQ(reinterpret_cast<BYTE*>(impl().GetBits()), si->pSurface);
  EXPECT_EQ(12, si->lPitch);
  EXPECT_TRUE(EqualRect(&si->rcRect, impl().GetRect()));
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  EXPECT_EQ(3, w);
  EXPECT_EQ(5, h);
  EXPECT_FALSE(plane.IsLoaded());  // a creation is not a load
  EXPECT_FALSE(plane.HasAlpha());
  // Only a DIB section has a device context, and it draws into the plane's own pixels.
  if (GetParam().dibSection) {
    GdiTarget target;
    ASSERT_TRUE(GdiGetTarget(impl().GetDC(), &target));
    EXPECT_EQ(reinterpret_cast<BYTE*>(impl().GetBits()), target.bits);
    EXPECT_EQ(32, target.format.bitCount);
  } else {
    EXPECT_EQ(nullptr, impl().GetDC());
  }
}

TEST_P(DIBPlane, RefusedSizesLeaveAnEmptyPlane) {
  // Zero, negative, over kMaxSide and a kMaxSide square are all refused. Each refusal also drops
  // the 4 by 4 surface made just before it, which is why the size reads 0 and Clear fails
  // afterwards.
  const int sizes[][2] = {{0, 10}, {10, 0}, {-1, 4}, {4, -3}, {CDIBPlaneImpl::kMaxSide + 1, 1},
                          {CDIBPlaneImpl::kMaxSide, CDIBPlaneImpl::kMaxSide}};
  for (const auto& s : sizes) {
    ASSERT_EQ(0, plane.CreateSurface(4, 4));
    EXPECT_EQ(1, plane.CreateSurface(s[0], s[1])) << s[0] << "x" << s[1];
    int w = -1, h = -1;
    plane.GetSize(&w, &h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_EQ(nullptr, impl().GetBits());
    EXPECT_FALSE(impl().GetSurfaceInfo()->bValid);
    EXPECT_EQ(1, plane.Clear());
  }
}

TEST_P(DIBPlane, CreationFillsAndClearRefillsOnlyTheRectangle) {
  // The fill colour set before creation fills the new surface. Clear with only a rectangle uses
  // the fill colour current at that call.
  impl().SetFillColor(0x00FF00FF);
  ASSERT_EQ(0, plane.CreateSurface(6, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(0x00FF00FFu, impl().GetPixel(x, y));
  ASSERT_EQ(0, impl().Clear(0x11223344u));
  impl().SetFillColor(0x80402010u);
  const RECT rc{1, 1, 3, 4};
  EXPECT_EQ(0, plane.Clear(&rc));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // {1, 1, 3, 4} covers x 1 to 2 and y 1 to 3, so 6 pixels.
      const bool in = x >= 1 && x < 3 && y >= 1;
      EXPECT_EQ(in ? 0x80402010u : 0x11223344u, impl().GetPixel(x, y)) << x << "," << y;
    }
}

// A rectangle that reaches outside the plane (or is inverted) clears only what lies inside,
// and the caller's rectangle is left as it was.
TEST_P(DIBPlane, ClearStaysInsideThePlaneAndKeepsTheCallersRectangle) {
  ASSERT_EQ(0, plane.CreateSurface(4, 3));
  // On the 4 by 3 plane, {-5, -5, 20, 20} clips to all 12 pixels, and {2, 1, 100, 2} clips to x 2
  // to 3 on row 1, which is 2 pixels.
  struct Case {
    RECT rc;
    int cleared;  // pixels that take the colour
  } cases[] = {
      {{-5, -5, 20, 20}, 12}, {{2, 1, 100, 2}, 2}, {{3, 0, 1, 3}, 0},  // right left of left
      {{0, 2, 4, 1}, 0},      {{5, 5, 9, 9}, 0},   {{-3, 0, 0, 3}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, impl().Clear(0));
    RECT rc = c.rc;
    EXPECT_EQ(0, impl().Clear(0xABCDEF01u, &rc));
    EXPECT_TRUE(EqualRect(&rc, &c.rc));
    int n = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) n += impl().GetPixel(x, y) == 0xABCDEF01u;
    EXPECT_EQ(c.cleared, n) << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom;
  }
}

TEST_P(DIBPlane, PixelsKeysAndAlpha) {
  ASSERT_EQ(0, plane.CreateSurface(3, 2));
  DWORD* px = impl().GetBits();
  px[0] = 0x7F123456;  // key colour with a non-zero alpha byte
  px[1] = 0x00123456;
  px[2] = 0xFF000000;
  px[3] = 0x00ABCDEF;
  // The plane is 3 wide, so px[3] is pixel (0,1).
  EXPECT_EQ(0x00ABCDEFu, impl().GetPixel(0, 1));
  // Coordinates off the plane read as 0.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) EXPECT_EQ(0u, impl().GetPixel(x, y));

  EXPECT_EQ(0, plane.SetColorKey(0x12, 0x34, 0x56));
  EXPECT_EQ(0x00123456u, impl().GetColorKey());
  EXPECT_EQ(0, plane.SetColorKey(0x1FF, 0x134, 0x156));  // only the low byte of red survives whole
  // ORing 0x1FF<<16, 0x134<<8 and 0x156 and keeping 24 bits gives 0x00FF3556.
  EXPECT_EQ(((0xFFu << 8 | 0x134u) << 8) | 0x156u, impl().GetColorKey());

  EXPECT_EQ(0, plane.SetColorKeyPos(0, 0));
  EXPECT_EQ(0x00123456u, impl().GetColorKey());  // without its alpha byte
  // Out-of-range positions return 1 and keep the key from before.
  EXPECT_EQ(1, plane.SetColorKeyPos(3, 0));
  EXPECT_EQ(1, plane.SetColorKeyPos(0, -1));
  EXPECT_EQ(0x00123456u, impl().GetColorKey());

  // Without alpha: 0 for the key (the whole pixel) and outside, 255 elsewhere.
  EXPECT_EQ(255, plane.GetPixelAlpha(0, 0));
  // (0,0) matches the key's colour but carries alpha 0x7F, so it is not the key and reads 255.
  // (1,0) equals the key exactly.
  EXPECT_EQ(0, plane.GetPixelAlpha(1, 0));
  EXPECT_EQ(255, plane.GetPixelAlpha(2, 0));
  EXPECT_EQ(0, plane.GetPixelAlpha(5, 0));
  // With alpha: the alpha byte.
  impl().HasAlphaRef() = 1;
  EXPECT_TRUE(plane.HasAlpha());
  EXPECT_EQ(0x7F, plane.GetPixelAlpha(0, 0));
  EXPECT_EQ(0, plane.GetPixelAlpha(1, 0));
  EXPECT_EQ(255, plane.GetPixelAlpha(2, 0));
  EXPECT_EQ(0, plane.GetPixelAlpha(0, 9));

  // Only alpha bytes are zeroed: 0x7F123456 becomes 0x00123456 and 0xFF000000 becomes 0.
  EXPECT_EQ(0, impl().ClearAlpha());
  EXPECT_EQ(0x00123456u, impl().GetPixel(0, 0));
  EXPECT_EQ(0x00000000u, impl().GetPixel(2, 0));
}

TEST_P(DIBPlane, ReleaseEmptiesButKeepsKeyAndFillColour) {
  impl().SetFillColor(0x00010203);
  ASSERT_EQ(0, plane.CreateSurface(2, 2));
  plane.SetColorKey(1, 2, 3);
  impl().HasAlphaRef() = 1;
  plane.Release();
  int w = -1, h = -1;
  plane.GetSize(&w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
  EXPECT_FALSE(plane.HasAlpha());
  EXPECT_EQ(nullptr, impl().GetDC());
  EXPECT_EQ(0x00010203u, impl().GetColorKey());
  EXPECT_EQ(0x00010203u, impl().GetFillColor());
  plane.Release();  // twice is harmless
}

// The handle's blit slots reach the implementation's blitters.
TEST_P(DIBPlane, HandleSlotsReachTheBlitters) {
  CDIBPlane src(GetParam().cpuKind);
  ASSERT_EQ(0, plane.CreateSurface(4, 4));
  ASSERT_EQ(0, src.CreateSurface(4, 4));
  src.GetImpl()->Clear(0x80FFFFFF);
  src.SetColorKey(1, 2, 3);
  EXPECT_EQ(0, plane.BltOpaque(&src, 1, 1));
  EXPECT_EQ(0x80FFFFFFu, impl().GetPixel(1, 1));
  EXPECT_EQ(0u, impl().GetPixel(0, 0));
  impl().Clear(0);
  EXPECT_EQ(0, plane.BltTransparent(&src, 0, 0));
  EXPECT_EQ(0x80FFFFFFu, impl().GetPixel(3, 3));
  impl().Clear(0);
  EXPECT_EQ(0, plane.BltAlpha(&src, 0, 0));
  // The result's alpha byte is 0, whereas BltOpaque and BltTransparent keep the source's 0x80.
  EXPECT_EQ(0x007F7F7Fu, impl().GetPixel(2, 2));  // (255 x 128) / 256 per channel
  impl().Clear(0);
  EXPECT_EQ(0, plane.BlendBltAlphaWhole(&src, 0, 0, 128));
  CDIBPlane other(GetParam().cpuKind);
  ASSERT_EQ(0, other.CreateSurface(4, 4));
  EXPECT_EQ(0, other.GetImpl()->BlendBltAlphaRGB(&src, 0, 0, 0x7F7F7F, 0x808080));
  // The whole-ratio blend at 128 must match the per-channel blend with weights 0x7F7F7F and
  // 0x808080 on an identical plane.
  EXPECT_EQ(other.GetImpl()->GetPixel(1, 2), impl().GetPixel(1, 2));
  impl().Clear(0x00FF8040);
  EXPECT_EQ(0, plane.FadeBlt(128));
  // 0xFF, 0x80 and 0x40 at level 128 become 0x7F, 0x40 and 0x20.
  EXPECT_EQ(0x007F4020u, impl().GetPixel(0, 3));
  EXPECT_EQ(0, impl().AddBltMirror(&src, 0, 0));
  // Adding the source's 0xFF channels saturates every colour channel.
  EXPECT_EQ(0x00FFFFFFu, impl().GetPixel(0, 3) & 0x00FFFFFF);
  impl().Clear(0x11111111);
  EXPECT_EQ(0, plane.BlendBltAuto(&src, 0, 0, 0));  // ratio 0 draws nothing
  EXPECT_EQ(0x11111111u, impl().GetPixel(1, 1));
  EXPECT_EQ(0, impl().NullBlt(&src, 0, 0));
  // Neither file is written by this test, and the call returns 1.
  EXPECT_EQ(1, plane.LoadForDepth("a.bmp", "b.bmp"));
}

// Pictures of other formats decode into the plane without alpha; the key is the top-left pixel.
TEST_P(DIBPlane, LoadsPicturesWithoutAlpha) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const TestPicture pic = SamplePicture(5, 3);
  for (int bpp : {24, 32, 8}) {
    WriteFile("pic.bmp", MakeBmp(pic, bpp));
    // Files of 24, 32 and 8 bits per pixel each decode to 0x00RRGGBB with alpha 0.
    ASSERT_EQ(0, plane.Load("pic.bmp")) << bpp;
    EXPECT_TRUE(plane.IsLoaded());
    EXPECT_FALSE(plane.HasAlpha());
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    ASSERT_EQ(5, w);
    ASSERT_EQ(3, h);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const COLORREF c = pic.At(x, y);
        const DWORD want = (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
        EXPECT_EQ(want, impl().GetPixel(x, y)) << bpp << " " << x << "," << y;
      }
    EXPECT_EQ(impl().GetPixel(0, 0), impl().GetColorKey());
  }
  // A failed load leaves the plane empty, even though it held a picture.
  WriteFile("bad.bmp", "BM not really");
  // The plane already held the 5 by 3 picture, yet the failed load leaves no bits.
  EXPECT_NE(0, plane.Load("bad.bmp"));
  EXPECT_FALSE(plane.IsLoaded());
  EXPECT_EQ(nullptr, impl().GetBits());
  EXPECT_NE(0, plane.Load("missing.bmp"));
  EXPECT_FALSE(plane.IsLoaded());
}

std::string Name(const ::testing::TestParamInfo<PlaneParam>& info) {
  // The name joins the kind number with the surface kind, so each instantiation is reported apart.
  return std::string("Kind") + std::to_string(info.param.cpuKind) + (info.param.dibSection ? "Section" : "Heap");
}

// The MMX kind runs only on the heap surface.
INSTANTIATE_TEST_SUITE_P(FormsAndSurfaces, DIBPlane,
                         ::testing::Values(PlaneParam{eCPU_NoMMX, false}, PlaneParam{eCPU_NoMMX, true},
                                           PlaneParam{eCPU_MMXCMOV, false}, PlaneParam{eCPU_MMXCMOV, true},
                                           PlaneParam{eCPU_MMX, false}),
                         Name);

}  // namespace
