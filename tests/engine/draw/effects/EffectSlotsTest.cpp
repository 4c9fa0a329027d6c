// The surface plane's blend and alpha slots: locking on every path, the key read from the
// source plane, the forwarding slots of the plane interface and the result codes.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class EffectSlots : public ::testing::Test {
 protected:
  // Builds the blend lookup tables once for the whole suite, before any test sends a blend through
  // a plane.
  static void SetUpTestSuite() { BuildBlendTables(); }

  // Copies the given bytes into every pixel from (0,0) up to rcRect.right and rcRect.bottom. The
  // pixel width is the vector's length, so the caller must pass as many bytes as the plane's type
  // uses, for example four for RGB555A4.
  static void Fill(CFastPlane& p, const std::vector<BYTE>& pixel) {
    SurfaceInfo* si = p.GetSurfaceInfo();
    const int bytes = int(pixel.size());
    for (int y = 0; y < si->rcRect.bottom; ++y)
      for (int x = 0; x < si->rcRect.right; ++x)
        std::memcpy(si->pSurface + y * si->lPitch + x * bytes, pixel.data(), bytes);
  }
  // Returns a copy of one pixel's bytes, found at pSurface + y * lPitch + x * bytes, the same
  // addressing Fill uses.
  static std::vector<BYTE> At(CFastPlane& p, int x, int y, int bytes) {
    SurfaceInfo* si = p.GetSurfaceInfo();
    const BYTE* q = si->pSurface + y * si->lPitch + x * bytes;
    return std::vector<BYTE>(q, q + bytes);
  }
};

using Slot = std::function<int(CFastPlane* dst, CFastPlane* src)>;
// Pairs a label for SCOPED_TRACE with a call that takes the destination plane and then the source
// plane.
struct NamedSlot {
  const char* name;
  Slot call;
};

// Every one of the 256 entries is zero; the tests that pass it only check result codes.
const BYTE kPattern[256] = {};

// Each entry calls one two-plane slot at position 0,0 with fixed arguments, so the failure test
// can run every slot the same way.
std::vector<NamedSlot> TwoPlaneSlots() {
  return {
      {"RatioBlend", [](CFastPlane* d, CFastPlane* s) { return d->RatioBlend(s, 0, 0, 128); }},
      {"RatioBlendKey", [](CFastPlane* d, CFastPlane* s) { return d->RatioBlendKey(s, 0, 0, 128); }},
      {"AlphaRatioBlend", [](CFastPlane* d, CFastPlane* s) { return d->AlphaRatioBlend(s, 0, 0, 128); }},
      {"TwoRatioBlend", [](CFastPlane* d, CFastPlane* s) { return d->TwoRatioBlend(s, 0, 0, 128, 127); }},
      {"TwoRatioBlendKey", [](CFastPlane* d, CFastPlane* s) { return d->TwoRatioBlendKey(s, 0, 0, 128, 127); }},
      {"AlphaBlend", [](CFastPlane* d, CFastPlane* s) { return d->AlphaBlend(s, 0, 0); }},
      {"RuleAlphaBlt", [](CFastPlane* d, CFastPlane* s) { return d->RuleAlphaBlt(s, 0, 255, 0, 255, 0, 0); }},
      {"CopyColorKeepAlpha", [](CFastPlane* d, CFastPlane* s) { return d->CopyColorKeepAlpha(s, 0, 0); }},
      {"PatternBlendBlt", [](CFastPlane* d, CFastPlane* s) { return d->PatternBlendBlt(s, 0, 0, kPattern); }},
  };
}

// For every slot, a destination that was never created, a source that was never created, and a
// null source each give 1. The destination's pixels keep their fill through all three calls.
TEST_F(EffectSlots, FailedLocksAndMissingSourceAnswer1AndChangeNothing) {
  for (const NamedSlot& slot : TwoPlaneSlots()) {
    SCOPED_TRACE(slot.name);
    CFastPlane dst, src, empty;
    ASSERT_EQ(0, dst.CreateMemorySurface(3, 2, eSurface_RGB555A4));
    ASSERT_EQ(0, src.CreateMemorySurface(3, 2, eSurface_RGB555A4));
    Fill(dst, {0x34, 0x12, 7, 0});
    Fill(src, {0xCD, 0x2B, 15, 0});
    EXPECT_EQ(1, slot.call(&empty, &src));
    EXPECT_EQ(1, slot.call(&dst, &empty));
    EXPECT_EQ(1, slot.call(&dst, nullptr));
    // Checks the far corner (2,1), which still holds the destination fill, so none of the three
    // failed calls wrote to dst.
    EXPECT_EQ((std::vector<BYTE>{0x34, 0x12, 7, 0}), At(dst, 2, 1, 4));
  }
  CFastPlane empty;
  EXPECT_EQ(1, empty.MosaicBlt(2));
  EXPECT_EQ(1, empty.FlushBlt());
  // Unlike MosaicBlt and FlushBlt, NullBlt answers 0 even on an empty plane with a null source.
  EXPECT_EQ(0, empty.NullBlt(nullptr, 1, 2, 3));
}

TEST_F(EffectSlots, CodesThroughThePlane) {
  CFastPlane p555, q555, a555, b555, a565, argb;
  ASSERT_EQ(0, p555.CreateMemorySurface(2, 2, eSurface_RGB555));
  ASSERT_EQ(0, q555.CreateMemorySurface(2, 2, eSurface_RGB555));
  ASSERT_EQ(0, a555.CreateMemorySurface(2, 2, eSurface_RGB555A4));
  ASSERT_EQ(0, b555.CreateMemorySurface(2, 2, eSurface_RGB555A4));
  ASSERT_EQ(0, a565.CreateMemorySurface(2, 2, eSurface_RGB565A4));
  ASSERT_EQ(0, argb.CreateMemorySurface(2, 2, eSurface_ARGB8888));
  EXPECT_EQ(0, p555.RatioBlend(&q555, 0, 0, 128));
  EXPECT_EQ(0, p555.AlphaRatioBlend(&a555, 0, 0, 128));
  // AlphaRatioBlend answers 2 when both planes are ARGB8888, but 0 for RGB555 from RGB555A4 on the
  // line above.
  EXPECT_EQ(2, argb.AlphaRatioBlend(&argb, 0, 0, 128));
  // AlphaBlend answers 2 when the source plane is RGB555, a type with no alpha.
  EXPECT_EQ(2, p555.AlphaBlend(&q555, 0, 0));
  EXPECT_EQ(2, p555.RatioBlend(&argb, 0, 0, 128));
  EXPECT_EQ(2, p555.TwoRatioBlend(&a565, 0, 0, 1, 2));
  EXPECT_EQ(0, a555.RuleAlphaBlt(&p555, 0, 255, 0, 255, 0, 0));
  EXPECT_EQ(0, a565.RuleAlphaBlt(&p555, 0, 255, 0, 255, 0, 0));  // not served, still 0
  EXPECT_EQ(2, a555.CopyColorKeepAlpha(&a565, 0, 0));
  // An RGB555 destination with an RGB555 source gives 3, not the 2 that two different alpha types
  // give. Two RGB555A4 planes give 0.
  EXPECT_EQ(3, p555.CopyColorKeepAlpha(&q555, 0, 0));
  EXPECT_EQ(0, a555.CopyColorKeepAlpha(&b555, 0, 0));
  // PatternBlendBlt answers 1 for an RGB555 destination with an ARGB8888 source, and 0 when both
  // are ARGB8888.
  EXPECT_EQ(1, p555.PatternBlendBlt(&argb, 0, 0, kPattern));
  EXPECT_EQ(0, argb.PatternBlendBlt(&argb, 0, 0, kPattern));
  // A mosaic step of 0 is refused with 1, while step 1 succeeds.
  EXPECT_EQ(1, p555.MosaicBlt(0));
  EXPECT_EQ(0, p555.MosaicBlt(1));
  EXPECT_EQ(0, p555.FlushBlt());
}

TEST_F(EffectSlots, KeyedBlendsReadTheSourcePlanesKey) {
  CFastPlane dst, src;
  ASSERT_EQ(0, dst.CreateMemorySurface(2, 1, eSurface_RGB555));
  ASSERT_EQ(0, src.CreateMemorySurface(2, 1, eSurface_RGB555));
  ASSERT_EQ(0, src.SetColorKeyRGB(RGB(0xF8, 0, 0)));  // 555 word 0x7C00
  BYTE* s = src.GetSurfaceInfo()->pSurface;
  // Little-endian words 0x7C00 (the key set above) and 0x03FF.
  const BYTE pixels[] = {0x00, 0x7C, 0xFF, 0x03};
  std::memcpy(s, pixels, 4);
  // The first pass runs the plain ratio blend, the second the keyed one. TwoRatioBlendKey runs in
  // both passes on a freshly refilled destination.
  for (int keyed = 0; keyed < 2; ++keyed) {
    Fill(dst, {0x00, 0x00});
    // At ratio 255 the plain blend copies the source word exactly, so the key pixel 0x7C00 lands
    // too. The keyed blend skips it and leaves 0.
    const int r = keyed ? dst.RatioBlendKey(&src, 0, 0, 255) : dst.RatioBlend(&src, 0, 0, 255);
    EXPECT_EQ(0, r);
    EXPECT_EQ(keyed ? (std::vector<BYTE>{0, 0}) : (std::vector<BYTE>{0x00, 0x7C}), At(dst, 0, 0, 2));
    EXPECT_EQ((std::vector<BYTE>{0xFF, 0x03}), At(dst, 1, 0, 2));
    Fill(dst, {0x00, 0x00});
    // With ratios 255 and 0 the non-key pixel comes out as the source word 0x03FF, and the key
    // pixel is skipped.
    dst.TwoRatioBlendKey(&src, 0, 0, 255, 0);
    EXPECT_EQ((std::vector<BYTE>{0, 0}), At(dst, 0, 0, 2));
    EXPECT_EQ((std::vector<BYTE>{0xFF, 0x03}), At(dst, 1, 0, 2));
  }
}

// The plane interface's alpha and blend slots reach the blends.
TEST_F(EffectSlots, InterfaceSlotsForwardToTheBlends) {
  // The source is opaque (alpha byte 15) with colour word 0x7FFF. Placed at (1,1) on a 2x2
  // destination, only pixel (1,1) receives it and (0,0) stays black. Whole-blend at 255 copies the
  // colour, and BlendBltAlpha at 0 changes nothing.
  CFastPlane dst, src;
  ASSERT_EQ(0, dst.CreateMemorySurface(2, 2, eSurface_RGB555));
  ASSERT_EQ(0, src.CreateMemorySurface(2, 2, eSurface_RGB555A4));
  Fill(src, {0xFF, 0x7F, 15, 0});
  Fill(dst, {0, 0});
  EXPECT_EQ(0, dst.BltAlpha(&src, 1, 1));
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0x7F}), At(dst, 1, 1, 2));
  EXPECT_EQ((std::vector<BYTE>{0, 0}), At(dst, 0, 0, 2));
  Fill(dst, {0, 0});
  EXPECT_EQ(0, dst.BlendBltAlphaWhole(&src, 0, 0, 255));
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0x7F}), At(dst, 0, 0, 2));
  Fill(dst, {0, 0});
  EXPECT_EQ(0, dst.BlendBltAlpha(&src, 0, 0, 0));
  EXPECT_EQ((std::vector<BYTE>{0, 0}), At(dst, 0, 0, 2));
}

// A block far larger than the plane is the whole area: the block loop must not step past
// INT_MAX (it crashed in release builds; the sanitizer reports the overflow).
TEST_F(EffectSlots, MosaicWithAHugeStepFillsTheAreaFromItsCorner) {
  // Every step is at least the plane's size of 10, so one block covers the whole plane. Every
  // pixel then takes the corner's value, which is 1. The two huge steps must not overflow while
  // stepping from block to block.
  for (int step : {INT_MAX - 3, INT_MAX, 11, 10}) {
    SCOPED_TRACE(step);
    CFastPlane p;
    ASSERT_EQ(0, p.CreateMemorySurface(10, 10, eSurface_RGB555));
    SurfaceInfo* si = p.GetSurfaceInfo();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) si->pSurface[y * si->lPitch + 2 * x] = BYTE(y * 10 + x + 1);
    EXPECT_EQ(0, p.MosaicBlt(step));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(1, si->pSurface[y * si->lPitch + 2 * x]) << x << "," << y;
    // The right and bottom edges reach INT_MAX, far past the plane; only the return code is
    // checked.
    const RECT rc{4, 5, INT_MAX, INT_MAX};
    EXPECT_EQ(0, p.MosaicBlt(step, &rc));
  }
  // The rule ramp over rectangles and ramp ends at the limits of an int.
  CFastPlane a, rule;
  ASSERT_EQ(0, a.CreateMemorySurface(10, 10, eSurface_RGB555A4));
  ASSERT_EQ(0, rule.CreateMemorySurface(10, 10, eSurface_RGB555));
  // The rectangles are one spanning the whole int range, one that starts just below INT_MAX, and
  // an inverted one. Each is paired with every extreme ramp value, and each call must return 0.
  const RECT rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX - 1, 0, INT_MAX, 5}, {0, 0, INT_MIN, 3}};
  for (const RECT& r : rects)
    for (int len : {INT_MIN, -1, 0, 255, INT_MAX})
      for (int end : {INT_MIN, 0, 256, INT_MAX}) EXPECT_EQ(0, a.RuleAlphaBltRect(&rule, len, end, 0, 255, &r));
}

// The bytes 0 to 63 are written in sequence, so row 0 holds pixel (2,0) as bytes 8 to 11. Pixel
// (1,1) is read through the plane's pitch.
TEST_F(EffectSlots, MosaicAndNegationThroughThePlane) {
  CFastPlane p;
  ASSERT_EQ(0, p.CreateMemorySurface(4, 4, eSurface_ARGB8888));
  BYTE* s = p.GetSurfaceInfo()->pSurface;
  for (int i = 0; i < 64; ++i) s[i] = BYTE(i);
  // Cut to the plane, this rectangle covers (0,0) to (2,2). A mosaic block of 8 makes (1,1) a copy
  // of (0,0), and (2,0) stays outside. Negation then flips the three colour bytes 0,1,2 to
  // FF,FE,FD and sets byte 3 to 0.
  const RECT rc{-1, -1, 2, 2};
  EXPECT_EQ(0, p.MosaicBlt(8, &rc));
  EXPECT_EQ((std::vector<BYTE>{0, 1, 2, 3}), At(p, 1, 1, 4));
  EXPECT_EQ((std::vector<BYTE>{8, 9, 10, 11}), At(p, 2, 0, 4));
  EXPECT_EQ(0, p.FlushBlt(&rc));
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0xFE, 0xFD, 0}), At(p, 1, 1, 4));
  EXPECT_EQ((std::vector<BYTE>{8, 9, 10, 11}), At(p, 2, 0, 4));
}

}  // namespace
